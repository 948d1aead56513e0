// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Leitner box: five compartments with their gauges and counts, the
// buttons that make and release new cards, and a click on a compartment to
// review its cards one by one.

#include "LeitnerRules.h"
#include "common/Form.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The card counts of boxes 1 to 5 as last read from the file.
extern TBoxCounts BoxCardCount;

// A vertical bar gauge: the bar grows from the bottom in proportion to
// Progress / MaxValue, with no text.
class TBarGauge : public QWidget {
    Q_OBJECT
public:
    TBarGauge(QWidget *parent, const QString &name, int maxValue);
    int MaxValue() const { return maxValue; }
    int Progress() const { return progress; }
    // Clamped to 0 .. MaxValue.
    void SetProgress(int value);
    QColor BackColor = QColor(0x00, 0xFF, 0xFF);
    QColor ForeColor = QColor(0x00, 0x00, 0xFF);
    void SetColors(const QColor &back, const QColor &fore);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int maxValue;
    int progress = 0;
};

// A transparent area that takes clicks and tells when the mouse enters and
// leaves it; Tag says which compartment it covers.
class TClickArea : public QWidget {
    Q_OBJECT
public:
    TClickArea(QWidget *parent, const QString &name, int tag);
    int Tag;

signals:
    void Click(QObject *sender);
    void MouseEnter(QObject *sender);
    void MouseLeave(QObject *sender);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

class TFLeitner_Main : public TForm {
    Q_OBJECT
public:
    explicit TFLeitner_Main(QWidget *parent = nullptr);

    QFrame *sPanel2;
    QFrame *Shape1;
    QLabel *Label6;
    QFrame *sPanel1;
    QPushButton *BtnStartCreate;
    QPushButton *BtnFinishCreate;
    // Box1 ... Box5, Label1 ... Label5, C1 ... C5 and Box_1 ... Box_5 are
    // found by their names.

    void GetLeitnerBox_CardCount(TBoxCounts &counts);
    void UpDateBoxFaces();
    bool CheckReviewNeeded();

    void BtnStartCreateClick();
    void BtnFinishCreateClick();
    void Box_1Click();
    void Box_2Click(QObject *Sender);
    void Box_5MouseEnter(QObject *Sender);
    void Box_1MouseLeave(QObject *Sender);

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One pass over the cards of a box; the messages differ for box 1.
    void ReviewBox(int box);
    void SetFaces(QObject *sender, const QColor &back, const QColor &fore);
};

extern TFLeitner_Main *FLeitner_Main;
