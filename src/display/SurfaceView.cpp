// SPDX-License-Identifier: GPL-3.0-or-later
#include "SurfaceView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Draws the surface and its controls, but not the window background Qt
// would fill first: the surface paints every pixel of itself, and a fill
// through the scaling is the dearest thing a tick would draw.
class TSurfaceProxy : public QGraphicsProxyWidget {
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override {
        QWidget *w = widget();
        if (!w)
            return;
        const QRect exposed = (option->exposedRect & rect()).toAlignedRect();
        if (!exposed.isEmpty())
            w->render(painter, exposed.topLeft(), exposed, QWidget::DrawChildren);
    }
};

} // namespace

TSurfaceView::TSurfaceView(QWidget *s) : QGraphicsView(), surface(s) {
    setObjectName(QStringLiteral("SurfaceView"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The area's coordinates run left to right whatever the language: the
    // view must not mirror where it puts the scene.
    setLayoutDirection(Qt::LeftToRight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    // Every pixel is painted: black round the area (drawBackground), the
    // surface over the area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Pictures made smaller stay smooth; text is drawn at the scale anyway.
    setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    setScene(new QGraphicsScene(this));
    scene()->setSceneRect(0, 0, 1024, 768);
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
}

TSurfaceView::~TSurfaceView() {
    // The proxy would take the surface with it.
    Release();
}

void TSurfaceView::Embed() {
    if (proxy)
        return;
    // Marked as hidden on purpose, so that taking it in does not show it:
    // it shows when it is shown, as a window of its own would.
    surface->hide();
    proxy = new TSurfaceProxy();
    proxy->setWidget(surface);
    scene()->addItem(proxy);
    proxy->setPos(0, 0);
}

void TSurfaceView::Release() {
    if (!proxy)
        return;
    proxy->setWidget(nullptr);
    delete proxy;
    proxy = nullptr;
}

void TSurfaceView::Fit(const QRect &screen, double scale) {
    setGeometry(screen);
    setWindowState(Qt::WindowMaximized);
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(scene()->sceneRect().center());
}

void TSurfaceView::drawBackground(QPainter *painter, const QRectF &rect) {
    // Black only around the area: the surface covers the area itself.
    const QRegion around = QRegion(rect.toAlignedRect()) - QRegion(sceneRect().toRect());
    for (const QRect &r : around)
        painter->fillRect(r, Qt::black);
}

QRectF TSurfaceView::MapToScreen(const QRectF &rect) const {
    const QRectF inView = viewportTransform().mapRect(rect);
    return inView.translated(QPointF(viewport()->mapToGlobal(QPoint(0, 0))));
}

void TSurfaceView::SendToSurface(QEvent *event) {
    QWidget *to = surface->focusWidget() ? surface->focusWidget() : surface;
    QCoreApplication::sendEvent(to, event);
}

void TSurfaceView::keyPressEvent(QKeyEvent *event) {
    SendToSurface(event);
}

void TSurfaceView::keyReleaseEvent(QKeyEvent *event) {
    SendToSurface(event);
}

void TSurfaceView::closeEvent(QCloseEvent *event) {
    // Closing this window (the window manager's close) closes the surface,
    // which hides this window in turn.
    event->ignore();
    if (surface->isVisible())
        surface->close();
}
