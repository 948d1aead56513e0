// SPDX-License-Identifier: GPL-3.0-or-later
// The reading speed history: grid, chart and deletion, one user's rows only.

#include "TestSupport.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "data/Connection.h"
#include "data/DataModule1_.h"
#include "speed/FSpeedChart_.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsTextItem>
#include <QValueAxis>

#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

void AddUser(const QString &name) {
    TDbTable *u = DataModule1->ADOTableUsers_;
    u->Append();
    u->FieldByName(QStringLiteral("UserName")).SetValue(name);
    u->Post();
}

void AddSpeed(const QString &date, int speed, bool test) {
    TDbTable *s = DataModule1->ADOTableSpeedRecord;
    s->Append();
    s->FieldByName(QStringLiteral("Date_")).SetValue(date);
    s->FieldByName(QStringLiteral("Speed")).SetValue(speed);
    s->FieldByName(QStringLiteral("IsTestFlag")).SetValue(test);
    s->Post();
}

// A new user with count results, written in one go; makes that user current.
void AddUserWithResults(const QString &name, int count) {
    AddUser(name);
    TDbConnection &c = DataModule1->ADOConnection1;
    const qint64 id = DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).AsInteger();
    c.Transaction([&] {
        TDbStatement st(c, QStringLiteral("INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) "
                                          "VALUES (?, ?, ?, 1)"));
        for (int i = 0; i < count; ++i) {
            st.BindAll({id,
                        QStringLiteral("05/%1/%2")
                            .arg(i / 28 % 12 + 1, 2, 10, QChar(u'0'))
                            .arg(i % 28 + 1, 2, 10, QChar(u'0')),
                        150 + (i * 37) % 400});
            st.Step();
            st.Reset();
        }
    });
    DataModule1->ADOTableSpeedRecord->Requery();
}

// Shows the history modally, runs check on it, and closes it.
void WhileShown(const std::function<void()> &check) {
    WhenModal([check](QWidget *) {
        check();
        FSpeedChart->Close();
    });
    FSpeedChart->ShowModal();
}

QString Cell(int row, int col, int role = Qt::DisplayRole) {
    const QVariant v = FSpeedChart->sDBGrid1->model()->index(row, col).data(role);
    return role == Qt::BackgroundRole ? v.value<QColor>().name() : v.toString();
}

// What a chart draws as text along its bottom (the dates) and along its
// left (the values), each in order: left to right, bottom to top.
struct TDrawn {
    QStringList Dates, Values;
    bool Inside = true; // every date within the chart's window
};

TDrawn Drawn(TResultChart *c) {
    // Laid out and drawn as on the screen: the layout waits for the event loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    c->grab();
    const QRectF plot = c->chart()->plotArea();
    QList<QGraphicsTextItem *> bottom, left;
    TDrawn d;
    for (QGraphicsItem *item : c->scene()->items()) {
        auto *t = dynamic_cast<QGraphicsTextItem *>(item);
        if (!t || !t->isVisible() || t->toPlainText().isEmpty())
            continue;
        const QRectF r = t->sceneBoundingRect();
        if (r.top() >= plot.bottom() - 1) {
            bottom << t;
            d.Inside = d.Inside && r.left() >= 0 && r.right() <= c->width();
        } else if (r.right() <= plot.left() + 1) {
            left << t;
        }
    }
    std::sort(bottom.begin(), bottom.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    std::sort(left.begin(), left.end(), [](auto *a, auto *b) { return a->y() > b->y(); });
    for (auto *t : bottom)
        d.Dates << t->toPlainText().remove(QChar(0x200B));
    for (auto *t : left)
        d.Values << t->toPlainText();
    return d;
}

// A chart as the history windows have it, shown.
struct TChartOnScreen {
    TResultChart chart{nullptr, QStringLiteral("DBChart1"), QStringLiteral("نمودار")};
    TChartOnScreen() {
        chart.resize(393, 345);
        chart.show();
    }
};

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsOneUsersRows();
    void deleteSelectedRow();
    void emptyHistory();
    void chartBuiltOnce();
    void manyResultsStayReadable();
    void singleResultIsAPoint();
    void opensWithRowSelected();
    void doubleClickDeletesOne();
    void deleteKeepsPlace_data();
    void deleteKeepsPlace();
    void cursorMoveKeepsGrid();
    void everyKeptDateDrawn_data();
    void everyKeptDateDrawn();
    void emptyChartDrawsNoData();
    void largeValuesLabelled();

private:
    QTemporaryDir dir;
};

void TestHistory::initTestCase() {
    InitTestEnvironment();
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    AddUser(QStringLiteral("دیگری"));
    AddSpeed(QStringLiteral("05/01/02"), 999, true);
    AddUser(QStringLiteral("مینا"));
    AddSpeed(QStringLiteral("05/09/18"), 210, true);
    AddSpeed(QStringLiteral("05/09/18"), 260, false);
    AddSpeed(QStringLiteral("05/09/20"), 305, true);
    AddUser(QStringLiteral("تازه"));
    DataModule1->ADOTableUsers_->SetRecNo(2);
    FSpeedChart = new TFSpeedChart();
}

void TestHistory::showsOneUsersRows() {
    WhenModal([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Escape); // Esc does nothing here
        QVERIFY(w->isVisible());
        QTest::mouseClick(FSpeedChart->sBitBtn6, Qt::LeftButton);
    });
    FSpeedChart->ShowModal();
    QCOMPARE(FSpeedChart->sDBTextFX1->text(), QStringLiteral("مینا"));
    QTableView *grid = FSpeedChart->sDBGrid1;
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("تاریخ"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("سرعت (کلمه در دقیقه)"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("تست "));
    QCOMPARE(Cell(0, 0), QStringLiteral("05/09/18"));
    QCOMPARE(Cell(1, 1), QStringLiteral("260"));
    QCOMPARE(Cell(0, 2), QStringLiteral("می باشد"));
    QCOMPARE(Cell(0, 2, Qt::BackgroundRole), QColor(Qt::yellow).name());
    QCOMPARE(Cell(1, 2), QStringLiteral("نمی باشد"));
    QCOMPARE(Cell(1, 2, Qt::BackgroundRole), QColor(Qt::white).name());
    QCOMPARE(grid->columnWidth(0), 120);
    QCOMPARE(grid->columnWidth(2), 91);
    QCOMPARE(FSpeedChart->ChartPoints(),
             (QList<QPointF>{QPointF(0, 210), QPointF(1, 260), QPointF(2, 305)}));
    QCOMPARE(FSpeedChart->ChartLabels(), (QStringList{"05/09/18", "05/09/18", "05/09/20"}));
}

void TestHistory::deleteSelectedRow() {
    WhenModal([](QWidget *) {
        FSpeedChart->sDBGrid1->selectRow(1);
        FSpeedChart->sDBGrid1->setCurrentIndex(FSpeedChart->sDBGrid1->model()->index(1, 0));
        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        FSpeedChart->Close();
    });
    FSpeedChart->ShowModal();
    QCOMPARE(FSpeedChart->ChartPoints(), (QList<QPointF>{QPointF(0, 210), QPointF(1, 305)}));
    QCOMPARE(FSpeedChart->sDBGrid1->model()->rowCount(), 2);
    // For good, and only this user's row.
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("SELECT group_concat(Speed) FROM SpeedRecord ORDER BY Key"));
    QVERIFY(st.Step());
    QCOMPARE(st.Column(0).toString(), QStringLiteral("999,210,305"));
}

void TestHistory::emptyHistory() {
    DataModule1->ADOTableUsers_->SetRecNo(3);
    WhenModal([](QWidget *) {
        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton); // nothing to delete
        FSpeedChart->Close();
    });
    FSpeedChart->ShowModal();
    QCOMPARE(FSpeedChart->sDBGrid1->model()->rowCount(), 0);
    QVERIFY(FSpeedChart->ChartPoints().isEmpty());
    QCOMPARE(FSpeedChart->sDBTextFX1->text(), QStringLiteral("تازه"));
    DataModule1->ADOTableUsers_->SetRecNo(2);
    QCOMPARE(DataModule1->ADOTableSpeedRecord->RecordCount(), 2);
}

void TestHistory::chartBuiltOnce() {
    // Shown again and again with other data, the chart keeps one pair of
    // axes, and its labels are the new data's only.
    QChart *chart = FSpeedChart->DBChart1->chart();
    const auto check = [chart](const QStringList &labels) {
        QCOMPARE(chart->axes().size(), 2);
        QCOMPARE(chart->series().size(), 1);
        QCOMPARE(FSpeedChart->DBChart1->AxisLabels(), labels);
    };
    DataModule1->ADOTableUsers_->SetRecNo(2);
    WhileShown([&] { check({"05/09/18", "05/09/20"}); });
    DataModule1->ADOTableUsers_->SetRecNo(3);
    WhileShown([&] { check({}); });
    DataModule1->ADOTableUsers_->SetRecNo(1);
    WhileShown([&] { check({"05/01/02"}); });
    DataModule1->ADOTableUsers_->SetRecNo(2);
    WhileShown([&] {
        check({"05/09/18", "05/09/20"});
        // Nothing of an earlier showing is left drawn in the chart's scene.
        FSpeedChart->DBChart1->grab();
        for (QGraphicsItem *item : FSpeedChart->DBChart1->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
                QVERIFY2(!text->toPlainText().contains(u"05/01/02"),
                         qPrintable(text->toPlainText()));
    });
}

void TestHistory::manyResultsStayReadable() {
    AddUserWithResults(QStringLiteral("پرکار"), 600);
    WhileShown([] {
        TResultChart *c = FSpeedChart->DBChart1;
        QCOMPARE(FSpeedChart->ChartLabels().size(), 600);
        // The labels shown fit side by side in the plot without touching.
        const QStringList shown = c->AxisLabels();
        QVERIFY(shown.size() >= 2);
        const QFontMetrics fm(c->AxisX()->labelsFont());
        int width = 0;
        for (const QString &l : shown)
            width += fm.horizontalAdvance(l) + 8;
        QVERIFY2(width < c->chart()->plotArea().width(), qPrintable(shown.join(u' ')));
        // No more points than the plot can show, and round ticks.
        QVERIFY(c->Points().size() <= 2 * c->chart()->plotArea().width());
        QCOMPARE(c->AxisY()->max(), 600.0);
        QCOMPARE(c->AxisY()->tickCount(), 7);
    });
}

void TestHistory::singleResultIsAPoint() {
    DataModule1->ADOTableUsers_->SetRecNo(1);
    WhileShown([] {
        QCOMPARE(FSpeedChart->ChartPoints(), (QList<QPointF>{QPointF(0, 999)}));
        QVERIFY(FSpeedChart->Series1->pointsVisible());
        QVERIFY(FSpeedChart->DBChart1->AxisX()->min() < 0);
        QVERIFY(FSpeedChart->DBChart1->AxisX()->max() > 0);
    });
}

void TestHistory::opensWithRowSelected() {
    DataModule1->ADOTableUsers_->SetRecNo(2);
    WhileShown([] {
        const QModelIndexList rows = FSpeedChart->sDBGrid1->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().row(), DataModule1->ADOTableSpeedRecord->RecNo() - 1);
    });
    DataModule1->ADOTableUsers_->SetRecNo(3);
    WhileShown([] { QVERIFY(!FSpeedChart->sDBGrid1->selectionModel()->hasSelection()); });
}

void TestHistory::doubleClickDeletesOne() {
    AddUserWithResults(QStringLiteral("دوبار"), 4);
    WhileShown([] {
        TDbTable *t = DataModule1->ADOTableSpeedRecord;
        // A double click: press, release, then a press that is also a double
        // click, and its release.
        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        QTest::mouseDClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        QTest::mouseRelease(FSpeedChart->sBitBtn1, Qt::LeftButton);
        QCOMPARE(t->RecordCount(), 3);
        QCOMPARE(FSpeedChart->sDBGrid1->model()->rowCount(), 3);
        // The selection moved to a neighbour: the next press deletes that one,
        // once the button has rested.
        QCOMPARE(FSpeedChart->sDBGrid1->selectionModel()->selectedRows().size(), 1);
        FSpeedChart->DeleteRestTimer();
        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        QCOMPARE(t->RecordCount(), 2);
        QCOMPARE(FSpeedChart->ChartPoints().size(), 2);
    });
}

void TestHistory::deleteKeepsPlace_data() {
    QTest::addColumn<int>("row");       // selected and deleted, of 40
    QTest::addColumn<int>("neighbour"); // the row selected after, before the deletion
    QTest::addColumn<int>("shown");     // the row in the middle of the grid meanwhile
    QTest::newRow("a row in the middle") << 20 << 21 << 20;
    QTest::newRow("the first row") << 0 << 1 << 0;
    QTest::newRow("the last row") << 39 << 38 << 39;
    QTest::newRow("a row scrolled out of sight") << 5 << 6 << 30;
}

void TestHistory::deleteKeepsPlace() {
    // After a deletion the neighbouring row is selected where the user was
    // looking, so that a second press deletes the next result, not the oldest.
    QFETCH(int, row);
    QFETCH(int, neighbour);
    QFETCH(int, shown);
    AddUserWithResults(QStringLiteral("پیوسته %1 %2").arg(row).arg(shown), 40);
    WhileShown([&] {
        TDbGrid *grid = FSpeedChart->sDBGrid1;
        grid->setCurrentIndex(grid->model()->index(row, 0)); // as a click on the row does
        grid->scrollTo(grid->model()->index(shown, 0), QAbstractItemView::PositionAtCenter);
        const int scroll = grid->verticalScrollBar()->value();
        QVERIFY(shown == 0 || scroll > 0);
        const QString deleted = Cell(row, 1);
        const QString next = Cell(neighbour, 1);
        const QString oldest = Cell(0, 1);

        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        const int selected = neighbour > row ? row : neighbour;
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid->selectionModel()->selectedRows().first().row(), selected);
        QCOMPARE(Cell(selected, 1), next);
        QCOMPARE(DataModule1->ADOTableSpeedRecord->RecNo(), selected + 1);
        QCOMPARE(grid->verticalScrollBar()->value(),
                 std::min(scroll, grid->verticalScrollBar()->maximum()));

        FSpeedChart->DeleteRestTimer();
        QTest::mouseClick(FSpeedChart->sBitBtn1, Qt::LeftButton);
        QStringList left;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            left << Cell(r, 1);
        QCOMPARE(left.size(), 38);
        QVERIFY(!left.contains(deleted) && !left.contains(next));
        QVERIFY(row == 0 || left.contains(oldest));
    });
}

void TestHistory::cursorMoveKeepsGrid() {
    DataModule1->ADOTableUsers_->SetRecNo(2);
    WhileShown([] {
        TDbGrid *grid = FSpeedChart->sDBGrid1;
        const int resets = grid->Model()->Resets();
        grid->setCurrentIndex(grid->model()->index(1, 0)); // as a click on the row does
        QCOMPARE(DataModule1->ADOTableSpeedRecord->RecNo(), 2);
        DataModule1->ADOTableSpeedRecord->First();
        DataModule1->ADOTableSpeedRecord->Next();
        QCOMPARE(grid->Model()->Resets(), resets);
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 1);
    });
}

void TestHistory::everyKeptDateDrawn_data() {
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QStringList>("dates");
    // Small values have narrow labels on the value axis, which leave little
    // room left of the first point for its date.
    QTest::newRow("two answers on one day")
        << QVector<double>{5, 8} << QStringList{"05/09/18", "05/09/18"};
    QTest::newRow("two speeds on one day")
        << QVector<double>{210, 260} << QStringList{"05/09/18", "05/09/18"};
    QTest::newRow("three days") << QVector<double>{5, 6, 9}
                                << QStringList{"05/09/02", "05/09/05", "05/09/09"};
    QTest::newRow("a long first date")
        << QVector<double>{1, 2} << QStringList{"1405/12/29", "1406/01/01"};
    QVector<double> many;
    QStringList days;
    for (int i = 0; i < 64; ++i) {
        many << 3 + i % 7;
        days << QStringLiteral("05/%1/%2").arg(7 + i / 22).arg(1 + i % 22, 2, 10, QChar(u'0'));
    }
    QTest::newRow("64 results, thinned") << many << days;
}

void TestHistory::everyKeptDateDrawn() {
    // Every date the chart keeps is drawn, the first and the last included,
    // and none sticks out of the chart.
    QFETCH(QVector<double>, values);
    QFETCH(QStringList, dates);
    TChartOnScreen on;
    on.chart.SetData(values, dates);
    const QStringList kept = on.chart.AxisLabels();
    QCOMPARE(kept.first(), dates.first());
    QCOMPARE(kept.last(), dates.last());
    QVERIFY(kept.size() >= 2);
    const TDrawn d = Drawn(&on.chart);
    QCOMPARE(d.Dates, kept);
    QVERIFY(d.Inside);
    // The points stay in row order from the first result on.
    QCOMPARE(on.chart.Points().first().x(), 0.0);
}

void TestHistory::emptyChartDrawsNoData() {
    // No result: the axes and their grid, and nothing in the colours of the
    // results' area, not even a line along the value axis.
    TChartOnScreen on;
    on.chart.SetData({1, 2, 3}, {"a", "b", "c"});
    Drawn(&on.chart);
    on.chart.SetData({}, {});
    const TDrawn d = Drawn(&on.chart);
    QVERIFY(d.Dates.isEmpty());
    QCOMPARE(on.chart.Points().size(), 0);
    const QImage image = on.chart.grab().toImage();
    const QRect plot = on.chart.chart()->plotArea().toAlignedRect().adjusted(-3, -3, 3, 3);
    int blue = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qBlue(c) - qRed(c) > 40)
                ++blue;
        }
    QCOMPARE(blue, 0);
    // The next results are drawn again.
    on.chart.SetData({4, 5}, {"d", "e"});
    QVERIFY(on.chart.Series()->isVisible());
}

void TestHistory::largeValuesLabelled() {
    // Speeds stored from elsewhere may exceed a 32-bit integer; the value
    // axis still reads from 0 upwards, past the highest.
    TChartOnScreen on;
    on.chart.SetData({210, 3000000000.0}, {"05/09/18", "05/09/19"});
    const TDrawn d = Drawn(&on.chart);
    QVERIFY(d.Values.size() >= 2);
    double last = -1;
    for (const QString &v : d.Values) {
        bool ok = false;
        const double n = v.toDouble(&ok);
        QVERIFY2(ok && n > last, qPrintable(d.Values.join(u' ')));
        last = n;
    }
    QCOMPARE(d.Values.first(), QStringLiteral("0"));
    QVERIFY2(last >= 3000000000.0, qPrintable(d.Values.join(u' ')));
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
