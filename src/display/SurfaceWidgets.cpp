// SPDX-License-Identifier: GPL-3.0-or-later
#include "SurfaceWidgets.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The alignment and direction flags a plain label draws its text with: the
// text's own direction decides which side "leading" is.
int TextFlags(const QLabel *label, const QString &text) {
    const Qt::LayoutDirection dir = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(dir, label->alignment())) |
           (dir == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

// The application's style sheet turns opaque painting off when it polishes
// a label; these labels do paint every pixel, so they say so again.
void KeepOpaque(QWidget *w, QEvent *event) {
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        w->setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TextRect(const QLabel *label) {
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

// Through the style, as a label draws its text: the style may change how a
// text shows (the digits of the Persian fonts).
void DrawLabelText(QPainter &p, const QLabel *label, const QString &text, const QColor &colour,
                   const QRect &rect, int moreFlags = 0) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->style()->drawItemText(&p, rect, TextFlags(label, text) | moreFlags, pal, true, text,
                                 QPalette::WindowText);
}

// The smallest rectangle, in device-independent pixels, holding every pixel
// in which two pictures of the same size differ.
QRect Differing(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32)
        return QRect(QPoint(0, 0), a.deviceIndependentSize().toSize());
    const int w = a.width();
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const quint32 *>(b.constScanLine(y));
        if (std::memcmp(ra, rb, size_t(w) * 4) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only what lies outside the columns found so far can widen them;
        // most rows differ nowhere there, which memcmp tells at its speed.
        if (left > 0 && std::memcmp(ra, rb, size_t(left) * 4) != 0) {
            int l = 0;
            while (ra[l] == rb[l])
                ++l;
            left = l;
        }
        const int after = right + 1;
        if (after < w && std::memcmp(ra + after, rb + after, size_t(w - after) * 4) != 0) {
            int r = w - 1;
            while (ra[r] == rb[r])
                --r;
            right = r;
        }
    }
    if (top < 0)
        return {};
    const qreal dpr = a.devicePixelRatio();
    return QRectF(left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr)
        .toAlignedRect();
}

} // namespace

void WarmUpGlyphs(const QLabel *label, const QString &text) {
    // Every line of the text once, wrapped at the label's width, off the
    // screen: the fonts and fallback fonts load, the glyphs go to the cache.
    const int width = std::max(label->width(), 1);
    const QRect tall =
        label->fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    QImage scratch(QSize(width, std::max(tall.height(), label->height())), QImage::Format_RGB32);
    scratch.fill(Qt::white);
    QPainter p(&scratch);
    p.setFont(label->font());
    p.setLayoutDirection(label->layoutDirection());
    DrawLabelText(p, label, text, Qt::black, scratch.rect(), Qt::TextWordWrap);
}

// ---- TSurfaceField --------------------------------------------------------

TSurfaceField::TSurfaceField(QWidget *parent, const QString &name, const QColor &c)
    : QLabel(parent), colour(c) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TSurfaceField::event(QEvent *event) {
    const bool r = QLabel::event(event);
    KeepOpaque(this, event);
    return r;
}

void TSurfaceField::paintEvent(QPaintEvent *event) {
    // Rectangle by rectangle: the places a ball left and reached may lie far
    // apart, and the box around both would be most of the field.
    QPainter p(this);
    for (const QRect &r : event->region())
        p.fillRect(r, colour);
    if (DrawOver)
        DrawOver(p, event->region());
}

// ---- TSurfaceLabel --------------------------------------------------------

TSurfaceLabel::TSurfaceLabel(QWidget *parent, const QString &name) : QLabel(parent) {
    setObjectName(name);
    // Whatever lies beneath shows through; there is no background to fill.
    setAttribute(Qt::WA_NoSystemBackground);
    setTextFormat(Qt::PlainText);
}

void TSurfaceLabel::SetTextColour(const QColor &colour) {
    textColour = colour;
    update();
}

void TSurfaceLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect cr = TextRect(this);
    QPixmap pix = pixmap();
    if (!pix.isNull()) {
        const qreal dpr = devicePixelRatioF();
        if (hasScaledContents()) {
            const QSize want = cr.size() * dpr;
            if (scaled.isNull() || scaledOf != pix.cacheKey() || scaled.size() != want) {
                scaledOf = pix.cacheKey();
                scaled = QPixmap::fromImage(
                    pix.toImage().scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                scaled.setDevicePixelRatio(dpr);
            }
            pix = scaled;
        }
        // Placed as a label places its picture.
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        const QRect aligned = QStyle::alignedRect(QGuiApplication::layoutDirection(), align,
                                                  pix.size() / pix.devicePixelRatio(), cr);
        const QRect inter = aligned.intersected(cr);
        const qreal scale = pix.devicePixelRatio();
        p.drawPixmap(inter.x(), inter.y(), pix, inter.x() - aligned.x(), inter.y() - aligned.y(),
                     qRound(inter.width() * scale), qRound(inter.height() * scale));
        return;
    }
    if (!text().isEmpty())
        DrawLabelText(p, this, text(), textColour, cr);
}

// ---- TSurfacePicture -----------------------------------------------------

TSurfacePicture::TSurfacePicture(QWidget *holder, const QString &name,
                                 std::function<void(const QRect &)> onChange)
    : QLabel(holder), changed(std::move(onChange)) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    QLabel::setVisible(false);
}

void TSurfacePicture::setVisible(bool visible) {
    const bool wasShown = !isHidden();
    QLabel::setVisible(visible);
    if (wasShown != !isHidden() && changed)
        changed(geometry());
}

void TSurfacePicture::Put(const QPixmap &picture, QPoint pos) {
    const QRect before = geometry();
    setPixmap(picture);
    resize(picture.size());
    move(pos);
    if (isHidden())
        show();
    else if (changed)
        changed(before | geometry());
}

// ---- TSurfaceText ---------------------------------------------------------

TSurfaceText::TSurfaceText(QWidget *parent, const QString &name, const QColor &bg)
    : QLabel(parent), background(bg) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTextFormat(Qt::PlainText);
}

TSurfaceText::Frame *TSurfaceText::Find(const QString &text) {
    for (Frame &f : frames)
        if (!f.Image.isNull() && f.Size == size() && f.Alignment == int(alignment()) &&
            f.Text == text && f.Font == font())
            return &f;
    return nullptr;
}

TSurfaceText::Frame &TSurfaceText::Render(const QString &text) {
    Frame &f = frames[nextFrame];
    nextFrame = (nextFrame + 1) % int(frames.size());
    f.Text = text;
    f.Font = font();
    f.Size = size();
    f.Alignment = int(alignment());
    f.DiffKnown = false;
    const qreal dpr = devicePixelRatioF();
    // The frame's memory is used again: a new picture of this size would be
    // mapped and faulted in afresh on every tick.
    if (f.Image.size() != size() * dpr)
        f.Image = QImage(size() * dpr, QImage::Format_RGB32);
    f.Image.setDevicePixelRatio(dpr);
    f.Image.fill(background);
    if (!text.isEmpty()) {
        // Drawn exactly as a label draws its text on the field.
        QPainter p(&f.Image);
        p.setFont(font());
        p.setLayoutDirection(layoutDirection());
        DrawLabelText(p, this, text, Qt::black, TextRect(this));
    }
    return f;
}

void TSurfaceText::Prepare(const QString &text) {
    Frame *f = Find(text);
    if (!f)
        f = &Render(text);
    const QString &shown = this->text();
    if (f->DiffKnown && f->DiffFrom == shown)
        return;
    const Frame *from = Find(shown);
    f->DiffKnown = from && from != f;
    if (f->DiffKnown) {
        f->DiffFrom = shown;
        f->Diff = Differing(from->Image, f->Image);
    }
}

void TSurfaceText::ShowText(const QString &text) {
    const QString shown = this->text();
    if (text == shown)
        return;
    // What the screen shows of the label is the frame of the text shown now
    // (every paint draws that frame): only the pixels that differ change.
    QRect dirty = rect();
    if (const Frame *to = Find(text); to && to->DiffKnown && to->DiffFrom == shown && Find(shown))
        dirty = to->Diff;
    const bool wasDisabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true); // setText would repaint it all
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, wasDisabled);
    if (!dirty.isEmpty())
        update(dirty);
}

void TSurfaceText::WarmUp(const QString &text) {
    // The opening of the text, and one of every other character that the
    // next stretch of it holds: the fonts load and the glyphs are cached
    // before the first tick, and a book costs no more than a page.
    constexpr qsizetype kOpening = 4000, kScan = 1 << 20;
    QString sample = text.left(kOpening);
    std::vector<bool> seen(0x10000);
    for (const QChar c : sample)
        seen[c.unicode()] = true;
    const qsizetype end = std::min(text.size(), kOpening + kScan);
    for (qsizetype i = kOpening; i < end; ++i) {
        const char16_t u = text[i].unicode();
        if (!seen[u] && !QChar::isSurrogate(u)) {
            seen[u] = true;
            sample += u' ';
            sample += QChar(u);
        }
    }
    WarmUpGlyphs(this, sample);
}

bool TSurfaceText::event(QEvent *event) {
    const bool r = QLabel::event(event);
    KeepOpaque(this, event);
    return r;
}

void TSurfaceText::paintEvent(QPaintEvent *event) {
    const Frame *f = Find(text());
    if (!f)
        f = &Render(text());
    QPainter p(this);
    const QRect r = event->rect() & rect();
    const qreal dpr = f->Image.devicePixelRatio();
    p.drawImage(QRectF(r), f->Image, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

// ---- TStripLabel ----------------------------------------------------------

TStripLabel::TStripLabel(QWidget *strip, const QString &name,
                         const std::function<void(TGlowLabel *)> &configure, const QColor &u)
    : TGlowLabel(strip, name), twin(new TGlowLabel(this)), under(u) {
    configure(this);
    configure(twin);
    twin->hide();
}

bool TStripLabel::Ready(const QString &text) const {
    return geometry() == backdropPlace && frames.contains(text);
}

void TStripLabel::Prepare(const QString &text) {
    if (!parentWidget())
        return;
    if (geometry() != backdropPlace) {
        // What the strip paints beneath the label, on what lies beneath the
        // strip: the strip's own paint, without its children.
        backdropPlace = geometry();
        // Drawn where the window draws it: a gradient's last bit depends on
        // where in the window it lies.
        QWidget *strip = parentWidget();
        const QPoint at = strip->mapTo(window(), QPoint());
        QImage whole(QSize(at.x() + strip->width(), at.y() + strip->height()),
                     QImage::Format_RGB32);
        whole.fill(under);
        strip->render(&whole, at, QRegion(), QWidget::RenderFlags());
        backdrop = whole.copy(backdropPlace.translated(at));
        frames.clear();
    }
    if (frames.contains(text))
        return;
    // A run of exercises shows a few hundred seconds at most; beyond that
    // the pictures start afresh, keeping the one on show.
    if (frames.size() >= 400) {
        const QImage shown = frames.value(this->text());
        frames.clear();
        if (!shown.isNull())
            frames.insert(this->text(), shown);
    }
    QImage frame = backdrop;
    twin->resize(size());
    twin->setText(text);
    twin->render(&frame, QPoint(), QRegion(), QWidget::RenderFlags());
    frames.insert(text, frame);
}

void TStripLabel::SetText(const QString &text) {
    fromFrame = Ready(text);
    // Opaque only when the picture, strip included, covers the label.
    setAttribute(Qt::WA_OpaquePaintEvent, fromFrame);
    setText(text);
}

bool TStripLabel::event(QEvent *event) {
    const bool r = TGlowLabel::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The pictures were made for the old place.
        fromFrame = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        break;
    case QEvent::Polish:
    case QEvent::StyleChange:
        setAttribute(Qt::WA_OpaquePaintEvent, fromFrame);
        break;
    default:
        break;
    }
    return r;
}

void TStripLabel::paintEvent(QPaintEvent *event) {
    if (fromFrame && Ready(text())) {
        QPainter p(this);
        p.drawImage(0, 0, frames.value(text()));
        return;
    }
    TGlowLabel::paintEvent(event);
}
