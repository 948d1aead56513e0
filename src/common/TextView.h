// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only view of a long text (a whole book): it lays out only the
// paragraphs on the screen, so a text of tens of megabytes opens at once and
// costs its own size in memory, where a text box would lay out and keep all
// of it.

#include <QAbstractScrollArea>
#include <QCache>
#include <QTextLayout>
#include <QVector>

// Persian prose: right to left and justified, whatever a line begins with.
QTextOption PersianProse();

class TTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTextView(QWidget *parent = nullptr);

    // Shows text from its top; pieces as TextPieces gives them.
    void SetText(const QString &text, const QVector<qsizetype> &pieces);
    void Clear();
    const QString &Text() const { return text; }
    // The piece at the top of the view, and how many there are.
    int TopPiece() const { return top; }
    int PieceCount() const { return int(starts.size()); }
    // The text of the pieces shown now.
    QString ShownText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString Piece(int i) const;
    QTextLayout *Layout(int i);
    int Height(int i);
    void ScrollBy(int dy);
    void ScrollTo(int piece);
    void SyncBar();
    int Margin() const { return 8; }

    QString text;
    QVector<qsizetype> starts;
    int top = 0;    // the first piece shown
    int offset = 0; // how much of it is above the view, in pixels
    bool syncing = false;
    QCache<int, QTextLayout> layouts{400};
    int laidOutWidth = -1;
};
