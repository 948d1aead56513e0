// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's window of a class on a server: one row per student (the
// lesson reached, the last and best reading speed, the last comprehension
// result, the results of the last seven days and the day of the last one),
// sorted by any column; a student's speeds and comprehension results in the
// charts below; the list saved for a spreadsheet; students added and removed.

#include "common/Form.h"
#include "data/ClassServer.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TResultChart;

class TFClass : public TForm {
    Q_OBJECT
public:
    explicit TFClass(QWidget *parent = nullptr);

    QLabel *sLabelServer;
    QTableWidget *GridClass;
    TResultChart *ChartSpeed;
    TResultChart *ChartDark;
    QPushButton *BtnRefresh; // "به‌روز کردن"
    QPushButton *BtnAdd;     // "افزودن شاگرد"
    QPushButton *BtnRemove;  // "حذف شاگرد"
    QPushButton *BtnCsv;     // "خروجی CSV"
    QPushButton *sBitBtn6;   // "خروج"

    // Reads the class again from the server.
    void BtnRefreshClick();
    void BtnAddClick();
    void BtnRemoveClick();
    // Saves the list to path (asked for when empty); false when not saved.
    bool BtnCsvClick(const QString &path = QString());
    void sBitBtn6Click() { Close(); }

    // The rows shown, as the server gave them.
    const QVector<TStudentSummary> &Rows() const { return rows; }
    // Shows the charts of the student in the row (of the sorted grid).
    void ShowStudent(int gridRow);

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fill();
    QVector<TStudentSummary> rows;
};

extern TFClass *FClass;

// Asks for a new student's name and password (twice); false when cancelled.
bool AskNewStudent(QWidget *parent, QString *name, QString *password);
