// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameWidgets.h"

#include "common/Form.h"
#include "common/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

QLabel *MakeStepPanel(QWidget *parent, int width) {
    auto *panel = new QLabel(parent);
    panel->setObjectName(QStringLiteral("PanelStep"));
    panel->setProperty("skinSection", QStringLiteral("PANEL"));
    panel->setFont(DesignFont(QStringLiteral("B Nazanin"), 27, true));
    panel->setAlignment(Qt::AlignCenter);
    Place(panel, 0, 0, width, 66);
    return panel;
}

TGlowLabel *MakeGlowLabel(QWidget *parent, const QString &name, const QString &text, int pixelSize,
                          const QColor &glow) {
    auto *l = new TGlowLabel(parent, name);
    l->setText(text);
    l->setFont(DesignFont(QStringLiteral("B Nazanin"), pixelSize, true));
    l->SetGlow(glow, 2);
    return l;
}

TDigitEdit::TDigitEdit(QWidget *parent, const QString &name, int maxLength) : QLineEdit(parent) {
    setObjectName(name);
    setMaxLength(maxLength);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Never turned into Persian letters by the keyboard mapping.
    setProperty("digitsOnly", true);
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    SetColor(Qt::white);
}

void TDigitEdit::SetColor(const QColor &c) {
    color = c;
    // A dark box shows its digits in white.
    const QColor ink = c.lightness() < 160 ? QColor(Qt::white) : QColor(Qt::black);
    setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(c.name(), ink.name()));
}

QChar TDigitEdit::PlainDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return c;
    if (u >= 0x06F0 && u <= 0x06F9) // Persian
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic
        return QChar(u'0' + (u - 0x0660));
    return {};
}

void TDigitEdit::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    if (text.size() == 1 && text[0] != PlainDigit(text[0]) && !PlainDigit(text[0]).isNull()) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers(),
                        QString(PlainDigit(text[0])), event->isAutoRepeat(),
                        ushort(event->count()));
        QLineEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDigitEdit::inputMethodEvent(QInputMethodEvent *event) {
    QString commit = event->commitString();
    for (QChar &c : commit)
        if (!PlainDigit(c).isNull())
            c = PlainDigit(c);
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent plain(event->preeditString(), event->attributes());
    plain.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&plain);
}
