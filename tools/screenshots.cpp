// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's windows into PNG files for the README:
//
//   tizbin-screenshots OUT_DIR
//   tizbin-screenshots OUT_DIR --exercises
//
// Run it on a real (virtual) display, as tools/screenshots.sh does, so that
// the windows are laid out and drawn exactly as a user sees them. It works
// on a data folder of its own in a temporary directory.
//
// With --exercises it takes the screen as it stands in the middle of each of
// the nine exercise kinds instead (exercise-*.png), always from the same
// text and the same random draws, so that two builds can be compared
// picture by picture.
//
// With --scaled it takes the whole screen while the surface is up on a screen
// smaller than the exercise area in logical pixels (run it with
// QT_SCALE_FACTOR=1.5 on a 1920 x 1080 display, as tools/screenshots.sh
// --scaled does): an exercise, its instruction screen, and the course's
// speed test over the surface (scaled-*.png).

#include "aids/DbControls.h"
#include "aids/FAsk_.h"
#include "aids/FHelp_.h"
#include "aids/FKholase_.h"
#include "aids/FLeitner_AddEditFish_.h"
#include "aids/FLeitner_Main_.h"
#include "aids/LeitnerRules.h"
#include "app/Application.h"
#include "app/FContactUs_.h"
#include "app/FLogin_.h"
#include "app/FMain_.h"
#include "app/Forms.h"
#include "app/UAbout.h"
#include "common/Paths.h"
#include "common/PersianKeyboard.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "comprehension/FDarkChart_.h"
#include "comprehension/FDarkMain_.h"
#include "comprehension/FDarkTestQues_.h"
#include "comprehension/FDarkTest_.h"
#include "course/FKaheshMaksCheshmiMain_.h"
#include "course/FSteps_.h"
#include "course/FTaghviatDidMain_.h"
#include "course/FTaghviatDid_.h"
#include "data/DataModule1_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"
#include "games/FBaziSoratCheshm_.h"
#include "games/FDiffTimes_.h"
#include "games/FJadvalMphasebatAdad_.h"
#include "games/FSodokoMain_.h"
#include "games/FTestQalat_.h"
#include "games/GameWidgets.h"
#include "practice_history.h"
#include "progress/FProgress_.h"
#include "library/FLibrary_.h"
#include "library/Library.h"
#include "speed/FSpeedChart_.h"
#include "speed/FSpeedTest_.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <functional>

namespace {

QString outDir;
QTemporaryDir *books = nullptr; // the books the library window shows

void Save(QWidget *w, const QString &name) {
    QCoreApplication::processEvents();
    const QString file = outDir + u'/' + name + QStringLiteral(".png");
    if (!w->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

// Grabs the modal window that the next call opens, then presses its button.
void GrabNextModal(const QString &name, const QString &button) {
    QTimer::singleShot(300, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        Save(w, name);
        if (auto *b = w->findChild<QAbstractButton *>(button))
            b->click();
        else
            w->close();
    });
}

// The screen as the X server shows it, once every paint has reached it.
void SaveScreen(const QString &name) {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString file = outDir + u'/' + name + QStringLiteral(".png");
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

void AddUsers(const QStringList &names) {
    TDbTable *u = DataModule1->ADOTableUsers_;
    for (const QString &n : names) {
        u->Append();
        u->FieldByName(QStringLiteral("UserName")).SetValue(n);
        u->Post();
    }
}

// Answers the instruction screens and, inside each exercise, runs the next
// step of script (ticks, then a picture of the surface, then the end).
class SurfacePilot : public QObject {
public:
    QVector<std::function<void()>> Steps;
    QString InstructionShot; // taken of the instruction screen of step InstructionStep
    int InstructionStep = -1;
    bool InstructionOnScreen = false; // the whole screen rather than the window
    SurfacePilot() {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (FWait->isVisible() && QApplication::activeModalWidget() == FWait) {
                if (next == InstructionStep && !InstructionShot.isEmpty()) {
                    if (InstructionOnScreen)
                        SaveScreen(InstructionShot);
                    else
                        Save(FWait, InstructionShot);
                }
                driven = false;
                FWait->Timer1Timer();
                FWait->Timer1Timer();
                FWait->SetModalResult(mrOk);
            } else if (FDisplay->Waiting() && !driven && next < Steps.size()) {
                driven = true;
                Steps[next++]();
                FDisplay->TimerZamanTimer();
                while (FDisplay->Waiting() && FDisplay->SecTimer() < FDisplay->FinishTime())
                    FDisplay->TimerZamanTimer();
            }
        });
        timer.start(20);
    }

private:
    QTimer timer;
    int next = 0;
    bool driven = false;
};

void Ticks(int n) {
    for (int i = 0; i < n; ++i)
        FDisplay->TimerBallTimer();
}

void SurfaceShots() {
    TTimer::ManualTicks = true;
    SurfacePilot pilot;
    pilot.InstructionStep = 2;
    pilot.InstructionShot = QStringLiteral("instruction");
    pilot.Steps = {
        [] {
            Ticks(4);
            Save(FDisplay, QStringLiteral("surface-star"));
        },
        [] {
            Ticks(5);
            Save(FDisplay, QStringLiteral("surface-central-point"));
        },
        [] {
            Ticks(16);
            Save(FDisplay, QStringLiteral("surface-pictures"));
        },
        [] {
            Ticks(9);
            Save(FDisplay, QStringLiteral("surface-moving-letters"));
        },
    };
    FDisplay->SenderForm = FMain;
    FDisplay->Show();
    FDisplay->ShowStar1(1000, 600, 50) && FDisplay->ShowNoghteMarkazi(1, 1000, 500, 50) &&
        FDisplay->ShowHarkatAshia(3, 1000, 20, 60) && FDisplay->ShowHoroofDarHarkat(400, 60);
    FDisplay->Close();
}

// Every kind in the middle of its run: the same text for all three text
// exercises and the same seed before the first tick of each.
void ExerciseShots() {
    const QString first = MediaPath(QStringLiteral("media\\text\\Text5.txt"));
    for (int i = 1; i <= 28; ++i) {
        const QString path = MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(i));
        if (path != first) {
            QFile::remove(path);
            QFile::copy(first, path);
        }
    }
    TTimer::ManualTicks = true;
    auto shot = [](int ticks, const QString &name) {
        return [=] {
            RandSeed(20240501);
            Ticks(ticks);
            SaveScreen(QStringLiteral("exercise-") + name);
        };
    };
    SurfacePilot pilot;
    pilot.Steps = {shot(4, QStringLiteral("star1")),
                   shot(3, QStringLiteral("star2")),
                   shot(5, QStringLiteral("star3")),
                   shot(6, QStringLiteral("star4")),
                   shot(5, QStringLiteral("central-point-1")),
                   shot(10, QStringLiteral("central-point-2")),
                   shot(21, QStringLiteral("pictures")),
                   shot(3, QStringLiteral("word-groups")),
                   shot(12, QStringLiteral("moving-letters")),
                   shot(40, QStringLiteral("moving-letters-restarted")),
                   shot(2, QStringLiteral("rows"))};
    FDisplay->SenderForm = FMain;
    FDisplay->Show();
    FDisplay->ShowStar1(1000, 300, 50) && FDisplay->ShowStar2(1000, 300, 50) &&
        FDisplay->ShowStar3(1000, 300, 50) && FDisplay->ShowStar4(1000, 300, 50) &&
        FDisplay->ShowNoghteMarkazi(1, 1000, 500, 50) &&
        FDisplay->ShowNoghteMarkazi(2, 1000, 500, 50) &&
        FDisplay->ShowHarkatAshia(3, 1000, 30, 60) && FDisplay->ShowMaksCheshmi(500, 3, 60) &&
        FDisplay->ShowHoroofDarHarkat(1200, 60) && FDisplay->ShowHoroofDarHarkat(1200, 60) &&
        FDisplay->ShowSatr12Kaleme(1100, 10, 3, 120);
    FDisplay->Close();
}

// The surface drawn smaller on a screen it does not fit, as the user sees
// the whole screen: the instruction screen, the star path with its ball, and
// the speed test of a lesson over the surface.
void ScaledShots() {
    TTimer::ManualTicks = true;
    SurfacePilot pilot;
    pilot.InstructionStep = 0;
    pilot.InstructionShot = QStringLiteral("scaled-instruction");
    pilot.InstructionOnScreen = true;
    pilot.Steps = {[] {
        RandSeed(20240501);
        Ticks(4);
        for (int i = 0; i < 37; ++i)
            FDisplay->TimerZamanTimer();
        SaveScreen(QStringLiteral("scaled-surface"));
    }};
    FDisplay->SenderForm = FMain;
    FDisplay->Show();
    FDisplay->ShowStar1(1000, 300, 50);

    // A lesson's speed test comes up over the surface.
    QTimer::singleShot(300, [] {
        FSpeedTest->Space();
        for (int i = 0; i < 37; ++i)
            FSpeedTest->Timer1Timer();
        SaveScreen(QStringLiteral("scaled-speed-test"));
        FSpeedTest->Space();
        FSpeedTest->Close();
    });
    FSpeedTest->ShowModal();
    FDisplay->Close();
}

// The five games, each in the middle of a round.
void GameShots() {
    TTimer::ManualTicks = true;

    FTaghviatDidMain->Show();
    FTaghviatDidMain->sBitBtn1Click();
    TFBaziSoratCheshm *eye = FBaziSoratCheshm;
    eye->BtnNewClick();
    for (int level = 1; level < 4; ++level)
        for (int n = 1; n <= level + 2; ++n)
            eye->NumberButton(n)->click();
    eye->Timer1Timer();
    eye->NumberButton(1)->click();
    eye->NumberButton(2)->click();
    Save(eye, QStringLiteral("game-eye-speed"));
    eye->Close();
    FTaghviatDidMain->Close();

    FMain->sBitBtn12Click();
    TFDiffTimes *clocks = FDiffTimes;
    QCoreApplication::processEvents(); // the activation draws the first step anew
    for (int step = 1; step <= 15; ++step) {
        const typeTime &answer = DiffTimesState.AnswerTimes[size_t(step)];
        // A few answers a little off, as a real round has them.
        const bool right = step % 4 != 2;
        clocks->EditHour->setText(answer.Hour);
        clocks->EditMin->setText(right ? answer.Min
                                       : QString::number((answer.Min.toInt() + 5) % 60));
        if (step == 4)
            Save(clocks, QStringLiteral("game-clocks"));
        clocks->BtnNextClick();
        // Each step's clocks are drawn from a generator seeded by the clock.
        QThread::msleep(3);
    }
    Save(clocks, QStringLiteral("game-clocks-results"));
    clocks->Close();

    FMain->sBitBtn10Click();
    TFJadvalMphasebatAdad *table = FJadvalMphasebatAdad;
    table->BtnNewClick();
    for (int n = 1; n <= 27; ++n) {
        const int r = JadvalMphasebatAdadState.ResultNum[size_t(n)];
        table->E(n)->setText(QString::number(n % 9 == 4 ? r + 1 : r));
    }
    table->E(28)->setFocus();
    for (int i = 0; i < 37; ++i)
        table->Timer1Timer();
    Save(table, QStringLiteral("game-calc"));
    table->BtnFinishClick();
    Save(table, QStringLiteral("game-calc-judged"));
    table->Close();

    FMain->sBitBtn9Click();
    TFSodokoMain *sudoku = FSodokoMain;
    int filled = 0;
    for (int k = 1; k <= 81 && filled < 22; ++k)
        if (sudoku->Cell(k)->isEnabled() && k % 3 != 0) {
            sudoku->Cell(k)->setText(SodokoMainState.SolveArr[size_t(k - 1)]);
            ++filled;
        }
    Save(sudoku, QStringLiteral("game-sudoku"));
    sudoku->Close();

    FMain->sBitBtn8Click();
    TFTestQalat *test = FTestQalat;
    test->BtnNextClick();
    for (int step = 1; step < 6; ++step) {
        test->W1Click(test->W(TestQalatState.QalatPos));
        for (int i = 0; i < 3; ++i)
            test->Timer1Timer();
        test->Timer2Timer();
    }
    test->W1Click(test->W(TestQalatState.QalatPos % 4 + 1));
    Save(test, QStringLiteral("game-misspelled"));
    test->Close();
}

// A box with cards in every compartment: capitals of the world as questions.
void AddLeitnerCards() {
    const QStringList countries{
        QStringLiteral("ایران"),   QStringLiteral("ترکیه"),  QStringLiteral("ژاپن"),
        QStringLiteral("مصر"),     QStringLiteral("کانادا"), QStringLiteral("استرالیا"),
        QStringLiteral("برزیل"),   QStringLiteral("هند"),    QStringLiteral("آلمان"),
        QStringLiteral("ایتالیا"), QStringLiteral("چین"),    QStringLiteral("فرانسه")};
    const QStringList capitals{
        QStringLiteral("تهران"),    QStringLiteral("آنکارا"),  QStringLiteral("توکیو"),
        QStringLiteral("قاهره"),    QStringLiteral("اتاوا"),   QStringLiteral("کانبرا"),
        QStringLiteral("برازیلیا"), QStringLiteral("دهلی نو"), QStringLiteral("برلین"),
        QStringLiteral("رم"),       QStringLiteral("پکن"),     QStringLiteral("پاریس")};
    const int perBox[6] = {0, 18, 64, 170, 230, 120};
    TDbTable *t = DataModule1->ADOTableLeitner;
    int n = 0;
    for (int level = 1; level <= 5; ++level) {
        for (int i = 0; i < perBox[level]; ++i, ++n) {
            t->Append();
            t->FieldByName(QStringLiteral("Ques"))
                .SetValue(QStringLiteral("پایتخت %1").arg(countries[n % countries.size()]));
            t->FieldByName(QStringLiteral("Answer")).SetValue(capitals[n % capitals.size()]);
            t->FieldByName(QStringLiteral("Level")).SetValue(level);
            t->FieldByName(QStringLiteral("RevNed")).SetValue(level == 1 && i < 6);
            t->Post();
        }
    }
}

void AidsShots() {
    AddLeitnerCards();
    FMain->sBitBtn4Click();
    Save(FLeitner_Main, QStringLiteral("leitner-box"));

    // A new card being written; closing the form drops it.
    DataModule1->ADOTableLeitner->Append();
    FLeitner_AddEditFish->Show();
    FLeitner_AddEditFish->DBEdit1->setText(QStringLiteral("پایتخت اسپانیا"));
    FLeitner_AddEditFish->DBEdit1->UpdateRecord();
    FLeitner_AddEditFish->DBEdit2->setText(QStringLiteral("مادرید"));
    FLeitner_AddEditFish->DBEdit2->UpdateRecord();
    Save(FLeitner_AddEditFish, QStringLiteral("leitner-entry"));
    FLeitner_AddEditFish->Close();

    // The review form after an answer, and the verdict it gave.
    OpenReviewSet(DataModule1->ADOQueryLeitnerRev, 2);
    FAsk->Show();
    FAsk->EditAnswer->setText(FAsk->DBTexAnswer->text());
    GrabNextModal(QStringLiteral("leitner-verdict"), QStringLiteral("OK"));
    FAsk->BitBtn1Click();
    Save(FAsk, QStringLiteral("leitner-review"));
    FAsk->Close();
    FLeitner_Main->Close();

    FMain->sBitBtn15Click();
    FKholase->sComboBox1->setCurrentIndex(2);
    emit FKholase->sComboBox1->activated(2);
    FKholase->sSpinEditSpeed->setValue(450);
    FKholase->sSpinEditTime->setValue(120);
    Save(FKholase, QStringLiteral("summaries"));
    FKholase->Close();

    const struct {
        const char *Kind;
        const char *Shot;
    } helps[] = {{"chist", "help-chist"}, {"help", "help-help"}, {"nokte100", "help-nokte100"}};
    for (const auto &h : helps) {
        FHelp->Kind = QString::fromLatin1(h.Kind);
        FHelp->Show();
        Save(FHelp, QString::fromLatin1(h.Shot));
        FHelp->Close();
    }
}

// A learner with a year of practice: the progress window, a day's tool tip,
// and the report, whose pages tools/screenshots.sh turns into pictures.
void ProgressShots() {
    AddUsers({QStringLiteral("نیلوفر احمدی")});
    FillPracticeHistory(*DataModule1, 365, 2.2, 0.6);
    FMain->sSpeedButton5Click();
    Save(FProgress, QStringLiteral("progress"));

    // Hovering a day a few days back.
    const QDate day = QDate::currentDate().addDays(-3);
    const QRect cell = FProgress->Calendar->DayRect(day).toAlignedRect();
    const QPoint at = FProgress->Calendar->mapToGlobal(cell.center());
    QHelpEvent help(QEvent::ToolTip, FProgress->Calendar->mapFromGlobal(at), at);
    QCoreApplication::sendEvent(FProgress->Calendar, &help);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 600)
        QCoreApplication::processEvents();
    // The calendar with some room below it for the tip.
    const QRect calendar =
        QRect(FProgress->Calendar->mapToGlobal(QPoint(0, 0)), FProgress->Calendar->size())
            .adjusted(-12, -8, 12, 150);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(
        0, calendar.x(), calendar.y(), calendar.width(), calendar.height());
    const QString file = outDir + QStringLiteral("/progress-day.png");
    if (screen.save(file))
        std::printf("%s\n", qPrintable(file));
    QToolTip::hideText();

    FProgress->ExportPdf(outDir + QStringLiteral("/progress-report.pdf"));
    FProgress->Close();
}

} // namespace

// The library with two books, one of them read a third of the way, and the
// settings window of the text exercises with that book chosen.
void LibraryShots() {
    const struct {
        const char *File;
        int Words;
        int Percent;
    } shelf[] = {{"سفر به کوهستان.txt", 1800, 34},
                 {"یادداشت‌های کنار دریا.txt", 950, 0}};
    int chosen = 0;
    for (const auto &b : shelf) {
        QStringList words;
        const QStringList prose =
            QStringLiteral(
                "خواندن کتاب‌ها در روزهای بلند تابستان به ما "
                "آرامش "
                "می‌دهد "
                "و "
                "هر "
                "شب "
                "در "
                "کنار آتش از آن‌چه دیده بودیم سخن می‌گفتیم.")
                .split(u' ');
        for (int i = 0; i < b.Words; ++i)
            words << prose[i % prose.size()];
        const QString path = books->filePath(QString::fromUtf8(b.File));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(words.join(u' ').toUtf8()) < 0)
            continue;
        f.close();
        const int key = FLibrary->AddBook(path);
        if (key && b.Percent) {
            const std::optional<TLibraryBook> book = FindLibraryBook(key);
            SaveLibraryPlace(key, book->Chars * b.Percent / 100);
            chosen = key;
        }
    }
    FLibrary->Show();
    FLibrary->SelectBook(chosen);
    Save(FLibrary, QStringLiteral("library"));
    FLibrary->Close();
    PracticeKind = 7;
    FKaheshMaksCheshmiMain->Show();
    FKaheshMaksCheshmiMain->TextChoice->SetBookKey(chosen);
    Save(FKaheshMaksCheshmiMain, QStringLiteral("practice-settings-book"));
    FKaheshMaksCheshmiMain->TextChoice->SetBookKey(0);
    FKaheshMaksCheshmiMain->Close();
}

int main(int argc, char **argv) {
    TApplication app(argc, argv);
    const bool exercises = argc == 3 && QByteArray(argv[2]) == "--exercises";
    const bool scaled = argc == 3 && QByteArray(argv[2]) == "--scaled";
    if (argc != 2 && !exercises && !scaled) {
        std::fprintf(stderr, "usage: tizbin-screenshots OUT_DIR [--exercises | --scaled]\n");
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(outDir);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    qputenv("TIZBIN_MUTE", "1");
    TPersianKeyboard::Install();

    QTemporaryDir data;
    const int rc = QProcess::execute(QStringLiteral(TIZBIN_MKDATA),
                                     {QStringLiteral(TIZBIN_CONTENT_DIR), data.path()});
    if (rc != 0)
        return 1;
    InitAppPath(data.path());
    QTemporaryDir bookFiles;
    books = &bookFiles;
    ApplyTheme(app);
    DataModule1 = new TDataModule1(&app);
    CreateForms();
    FLogin = new TFLogin();
    AddUsers({QStringLiteral("مریم رضایی"), QStringLiteral("علی محمدی"), QStringLiteral("سارا")});

    const std::function<void()> shots[] = {
        [] {
            FLogin->Show();
            FLogin->GetUserList();
            FLogin->sComboBox1->SetItemIndex(1);
            Save(FLogin, QStringLiteral("login"));
            GrabNextModal(QStringLiteral("confirm"), QStringLiteral("No"));
            FLogin->sComboBox1->SetText(QStringLiteral("نیلوفر"));
            FLogin->sBitBtnExitClick();
            FLogin->hide();
        },
        [] {
            FMain->Show();
            Save(FMain, QStringLiteral("main-menu"));
        },
        [] {
            FMain->sSpeedButton2Click();
            Save(AboutForm, QStringLiteral("about"));
            AboutForm->Close();
        },
        [] {
            FMain->sSpeedButton1Click();
            Save(FContactUs, QStringLiteral("contact"));
            FContactUs->Close();
        },
        [] {
            FMain->sBitBtn6Click();
            Save(FTaghviatDidMain, QStringLiteral("vision-menu"));
            FTaghviatDidMain->sBitBtnExitClick();
            Save(FTaghviatDid, QStringLiteral("vision-levels"));
            FTaghviatDid->Close();
            FTaghviatDidMain->Close();
        },
        SurfaceShots,
        [] {
            TTimer::ManualTicks = true;
            FSpeedTest->Show();
            FSpeedTest->Space();
            for (int i = 0; i < 37; ++i)
                FSpeedTest->Timer1Timer();
            Save(FSpeedTest, QStringLiteral("speed-test"));
            FSpeedTest->Space();
            FSpeedTest->Close();
        },
        [] {
            // Three months of readings, tests and practice mixed, slowly faster.
            TDbTable *s = DataModule1->ADOTableSpeedRecord;
            for (int i = 0; i < 64; ++i) {
                s->Append();
                s->FieldByName(QStringLiteral("Date_"))
                    .SetValue(QStringLiteral("05/%1/%2")
                                  .arg(7 + i / 22, 2, 10, QChar(u'0'))
                                  .arg(1 + (i % 22) * 4 / 3, 2, 10, QChar(u'0')));
                s->FieldByName(QStringLiteral("Speed")).SetValue(180 + i * 3 + (i * 37) % 45);
                s->FieldByName(QStringLiteral("IsTestFlag")).SetValue(i % 3 == 0);
                s->Post();
            }
            FSpeedChart->Show();
            Save(FSpeedChart, QStringLiteral("speed-history"));
            FSpeedChart->Close();
        },
        [] {
            TDbTable *u = DataModule1->ADOTableUsers_;
            u->Edit();
            u->FieldByName(QStringLiteral("Step_")).SetValue(4);
            u->Post();
            FSteps->Show();
            Save(FSteps, QStringLiteral("course"));
            FSteps->Close();
        },
        [] {
            FMain->sBitBtn3Click();
            Save(FDarkMain, QStringLiteral("comprehension-menu"));
            FDarkMain->Close();
        },
        [] {
            // Read the text, then answer: the third question with a choice made.
            TTimer::ManualTicks = true;
            QTimer::singleShot(300, [] {
                FDarkTest->Space();
                for (int i = 0; i < 83; ++i)
                    FDarkTest->Timer1Timer();
                Save(FDarkTest, QStringLiteral("comprehension-reading"));
                QTimer::singleShot(300, [] {
                    FDarkTestQues->Radio1->setChecked(true);
                    FDarkTestQues->BtnNextClick();
                    FDarkTestQues->Radio4->setChecked(true);
                    FDarkTestQues->BtnNextClick();
                    FDarkTestQues->Radio2->setChecked(true);
                    Save(FDarkTestQues, QStringLiteral("comprehension-question"));
                    FDarkTestQues->Close();
                });
                FDarkTest->Space();
            });
            FDarkMain->sBitBtnExitClick();
        },
        [] {
            // The question of the whole set with the longest choice, as the
            // reader meets it: every choice must be readable whole.
            TDbTable *texts = DataModule1->ADOTableDarkText;
            TDbTable *ques = DataModule1->ADOTableDarkQues;
            int longestText = 1, longestQuestion = 1;
            qsizetype longest = 0;
            for (int t = 1; t <= texts->RecordCount(); ++t) {
                texts->SetRecNo(t);
                for (int q = 1; q <= ques->RecordCount(); ++q) {
                    ques->SetRecNo(q);
                    for (int k = 1; k <= 4; ++k) {
                        const qsizetype n =
                            ques->FieldByName(QStringLiteral("Choice%1").arg(k)).AsString().size();
                        if (n > longest) {
                            longest = n;
                            longestText = t;
                            longestQuestion = q;
                        }
                    }
                }
            }
            TTimer::ManualTicks = true;
            QTimer::singleShot(300, [=] {
                FDarkTest->Space();
                // The text whose question it is, whichever the test drew.
                DataModule1->ADOTableDarkText->SetRecNo(longestText);
                QTimer::singleShot(300, [=] {
                    for (int q = 1; q < longestQuestion; ++q) {
                        FDarkTestQues->Radio1->setChecked(true);
                        FDarkTestQues->BtnNextClick();
                    }
                    Save(FDarkTestQues, QStringLiteral("comprehension-longest"));
                    FDarkTestQues->Close();
                });
                FDarkTest->Space();
            });
            FDarkMain->sBitBtnExitClick();
        },
        [] {
            TDbTable *c = DataModule1->ADOTableDarkChart;
            const struct {
                const char *Date;
                int Correct, Speed;
            } rows[] = {{"05/09/02", 5, 210}, {"05/09/05", 6, 235}, {"05/09/09", 6, 260},
                        {"05/09/12", 8, 270}, {"05/09/16", 7, 310}, {"05/09/20", 9, 325}};
            for (const auto &r : rows) {
                c->Append();
                c->FieldByName(QStringLiteral("Date_")).SetValue(QString::fromLatin1(r.Date));
                c->FieldByName(QStringLiteral("CorrectCount")).SetValue(r.Correct);
                c->FieldByName(QStringLiteral("Speed")).SetValue(r.Speed);
                c->Post();
            }
            FDarkChart->Show();
            Save(FDarkChart, QStringLiteral("comprehension-results"));
            FDarkChart->Close();
        },
        [] {
            PracticeKind = 7;
            FKaheshMaksCheshmiMain->Show();
            Save(FKaheshMaksCheshmiMain, QStringLiteral("practice-settings"));
            FKaheshMaksCheshmiMain->Close();
        },
        LibraryShots,
        GameShots,
        AidsShots,
        ProgressShots,
    };
    QTimer::singleShot(200, [&] {
        if (exercises || scaled) {
            if (exercises)
                ExerciseShots();
            else
                ScaledShots();
            QCoreApplication::quit();
            return;
        }
        for (const auto &shot : shots)
            shot();
        QCoreApplication::quit();
    });
    return app.exec();
}
