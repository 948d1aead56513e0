// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

QTextOption PersianProse() {
    QTextOption prose;
    prose.setTextDirection(Qt::RightToLeft);
    prose.setAlignment(Qt::AlignJustify);
    prose.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return prose;
}

TTextView::TTextView(QWidget *parent) : QAbstractScrollArea(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    // The bar counts pieces (paragraphs): a book of a million lines still
    // has a bar that can be dragged, and nothing is measured to size it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing)
            ScrollTo(value);
    });
}

void TTextView::SetText(const QString &t, const QVector<qsizetype> &pieces) {
    text = t;
    starts = pieces.isEmpty() ? QVector<qsizetype>{0} : pieces;
    top = 0;
    offset = 0;
    layouts.clear();
    SyncBar();
    viewport()->update();
}

void TTextView::Clear() {
    SetText(QString(), {});
}

QString TTextView::Piece(int i) const {
    const qsizetype from = starts[i];
    qsizetype to = i + 1 < starts.size() ? starts[i + 1] : text.size();
    while (to > from && (text[to - 1] == u'\n' || text[to - 1] == u'\r'))
        --to;
    return text.mid(from, to - from);
}

QTextLayout *TTextView::Layout(int i) {
    const int width = std::max(viewport()->width() - 2 * Margin(), 40);
    if (width != laidOutWidth) {
        layouts.clear();
        laidOutWidth = width;
    }
    if (QTextLayout *l = layouts.object(i))
        return l;
    auto *l = new QTextLayout(Piece(i), font());
    QTextOption option = PersianProse();
    if (layoutDirection() == Qt::LeftToRight)
        option.setTextDirection(Qt::LeftToRight);
    l->setTextOption(option);
    l->setCacheEnabled(true);
    qreal y = 0;
    l->beginLayout();
    for (QTextLine line = l->createLine(); line.isValid(); line = l->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    l->endLayout();
    layouts.insert(i, l);
    return l;
}

int TTextView::Height(int i) {
    const QRectF r = Layout(i)->boundingRect();
    // An empty line still takes a line's height.
    return std::max(int(std::ceil(r.height())), fontMetrics().lineSpacing());
}

QString TTextView::ShownText() {
    QStringList shown;
    int y = -offset;
    for (int i = top; i < starts.size() && y < viewport()->height(); ++i) {
        shown << Piece(i);
        y += Height(i);
    }
    return shown.join(u'\n');
}

void TTextView::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    int y = -offset;
    for (int i = top; i < starts.size() && y < viewport()->height(); ++i) {
        Layout(i)->draw(&p, QPointF(Margin(), y));
        y += Height(i);
    }
}

void TTextView::ScrollBy(int dy) {
    if (starts.isEmpty())
        return;
    offset += dy;
    while (offset < 0 && top > 0)
        offset += Height(--top);
    if (offset < 0)
        offset = 0;
    while (top < starts.size() - 1 && offset >= Height(top))
        offset -= Height(top++);
    if (top == starts.size() - 1)
        offset = std::min(offset, std::max(Height(top) - viewport()->height() / 2, 0));
    SyncBar();
    viewport()->update();
}

void TTextView::ScrollTo(int piece) {
    top = std::clamp(piece, 0, std::max(int(starts.size()) - 1, 0));
    offset = 0;
    SyncBar();
    viewport()->update();
}

void TTextView::SyncBar() {
    syncing = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(int(starts.size()) - 1, 0));
    bar->setSingleStep(1);
    bar->setPageStep(std::max(viewport()->height() / std::max(fontMetrics().lineSpacing(), 1), 1));
    bar->setValue(top);
    syncing = false;
}

void TTextView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    offset = 0; // the lines wrap anew: keep the top piece at the top
    SyncBar();
}

void TTextView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        layouts.clear();
    QAbstractScrollArea::changeEvent(event);
}

void TTextView::keyPressEvent(QKeyEvent *event) {
    const int line = fontMetrics().lineSpacing();
    const int page = std::max(viewport()->height() - line, line);
    switch (event->key()) {
    case Qt::Key_Down:
        ScrollBy(line);
        break;
    case Qt::Key_Up:
        ScrollBy(-line);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        ScrollBy(page);
        break;
    case Qt::Key_PageUp:
        ScrollBy(-page);
        break;
    case Qt::Key_Home:
        ScrollTo(0);
        break;
    case Qt::Key_End:
        ScrollTo(int(starts.size()) - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTextView::wheelEvent(QWheelEvent *event) {
    // Three lines a notch, as text boxes scroll.
    const int dy = -event->angleDelta().y() * fontMetrics().lineSpacing() * 3 / 120;
    if (dy != 0)
        ScrollBy(dy);
    event->accept();
}
