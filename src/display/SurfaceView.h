// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that shows the exercise surface drawn smaller, on a screen
// that is smaller than the 1024 x 768 exercise area in the toolkit's
// logical pixels (a 1920 x 1080 laptop at 150 % is 1280 x 720). The surface
// is then exactly the area, at its own size, and this window, black and
// covering the screen, draws it scaled down and centred; the exercises go on
// placing everything in the area's own coordinates. Key presses go to the
// surface, mouse presses reach its controls through the scaling.

#include <QGraphicsView>

class QGraphicsProxyWidget;

class TSurfaceView : public QGraphicsView {
    Q_OBJECT
public:
    // surface is the top-level widget drawn; it is taken in by Embed().
    explicit TSurfaceView(QWidget *surface);
    ~TSurfaceView() override;

    // From now on the surface is drawn through this window (it must be
    // hidden); Release() gives it back as a window of its own.
    void Embed();
    void Release();
    bool Embedded() const { return proxy != nullptr; }

    // Covers screen and draws the surface at scale, centred.
    void Fit(const QRect &screen, double scale);
    // A rectangle of the surface as it lies on the screen (global, logical).
    QRectF MapToScreen(const QRectF &rect) const;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SendToSurface(QEvent *event);

    QWidget *surface;
    QGraphicsProxyWidget *proxy = nullptr;
};
