// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassSettings.h"

#include "data/DataModule1_.h"

#include <QSettings>
#include <QUrl>

namespace {
const char *const kKey = "classServer";

QSettings Settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tizbin"),
                     QStringLiteral("tizbin"));
}
} // namespace

QString WithoutPassword(const QString &uri) {
    QUrl url(uri);
    if (!url.isValid() || url.scheme().isEmpty() || url.password().isEmpty())
        return uri;
    url.setPassword(QString());
    return url.toString();
}

QString RememberedServer() {
    return Settings().value(QLatin1String(kKey)).toString();
}

void RememberServer() {
    if (DataModule1 && !DataModule1->ServerUri.isEmpty())
        Settings().setValue(QLatin1String(kKey), WithoutPassword(DataModule1->ServerUri));
}

void ForgetServer() {
    Settings().remove(QLatin1String(kKey));
}
