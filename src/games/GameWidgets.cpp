// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameWidgets.h"

#include "common/Form.h"
#include "common/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QValidator>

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

namespace {

// Takes digits of any script and writes them as the box shows them; nothing
// else gets in.
class TDigitValidator : public QValidator {
public:
    explicit TDigitValidator(TDigitEdit *box) : QValidator(box), box(box) {}
    State validate(QString &input, int &) const override {
        for (QChar &c : input) {
            const QChar plain = TDigitEdit::PlainDigit(c);
            if (plain.isNull())
                return Invalid;
            c = box->Shown(plain);
        }
        return Acceptable;
    }

private:
    TDigitEdit *box;
};

} // namespace

TDigitEdit::TDigitEdit(QWidget *parent, const QString &name, int maxLength) : QLineEdit(parent) {
    setObjectName(name);
    setMaxLength(maxLength);
    setValidator(new TDigitValidator(this));
    // Never turned into Persian letters by the keyboard mapping.
    setProperty("digitsOnly", true);
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    SetColor(Qt::white);
}

QString TDigitEdit::Digits() const {
    QString digits = text();
    for (QChar &c : digits)
        if (const QChar plain = PlainDigit(c); !plain.isNull())
            c = plain;
    return digits;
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

QChar TDigitEdit::Shown(QChar plain) const {
    return IsPersianDesignFont(font()) ? QChar(0x06F0 + (plain.unicode() - u'0')) : plain;
}

void TDigitEdit::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    // The digits follow the font; the answer stays what it was.
    if (event->type() == QEvent::FontChange) {
        const QString digits = Digits();
        if (!digits.isEmpty())
            setText(digits);
    }
}
