// Qt's file dialogs as the program sets them up: the requests the main
// window makes (caught by the fake seam) built into real QFileDialogs by the
// seam's helper, then browsed, filtered and answered as a user does.
#include "support/ProgramFixture.h"
#include "ui/platform/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pxw;

namespace {

const QStringList kScreens{"03.TRD", "BANG.$C!", "GAME.SCR", "Mixed.Scl", "PS2TST01.$C", "x.s"};
const QStringList kOthers{"notes", "readme.txt", "river.bmp"};

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The names the dialog's list shows, sorted.
QStringList listed(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    const QAbstractItemModel* model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

QComboBox* filterBox(QFileDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

QStringList filterTexts(QFileDialog& dialog)
{
    QStringList texts;
    for (int i = 0; i < filterBox(dialog)->count(); ++i)
        texts << filterBox(dialog)->itemText(i);
    return texts;
}

// Selects filter index (0-based) with the arrow keys, as a user does.
void chooseFilter(QFileDialog& dialog, int index)
{
    QComboBox* box = filterBox(dialog);
    for (int i = 0; i < box->count() && box->currentIndex() != index; ++i)
        QTest::keyEvent(QTest::Click, box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentIndex(), index);
}

// Presses Return in name, answering with answer any message box that
// accept() shows meanwhile (from the event loop, as it is modal); the box's
// text, or empty when none came.
QString pressReturnAnswering(QLineEdit* name, QMessageBox::StandardButton answer)
{
    QString text;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, name, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(answer)->click();
        }
    });
    answerer.start();
    QTest::keyEvent(QTest::Click, name, Qt::Key_Return);
    answerer.stop();
    return text;
}

}  // namespace

class FileDialogsTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    QString folder() const { return QString::fromStdString(path("files")); }

    // The request the main window makes on key (the fake answers it as a
    // cancel), set to start in the test's folder.
    FileDialogRequest requestOf(Qt::Key key)
    {
        QTest::keyEvent(QTest::Click, mainWindow, key);
        FileDialogRequest r = key == Qt::Key_F3 ? dialogs->openRequests.back() : dialogs->saveRequests.back();
        r.initialDir = folder();
        return r;
    }

    std::unique_ptr<QFileDialog> shown(const FileDialogRequest& r, FileDialogMode mode)
    {
        auto dialog = createFileDialog(mainWindow, r, mode);
        dialog->show();
        return dialog;
    }

private slots:
    void init()
    {
        reset();
        QDir().mkpath(folder() + QStringLiteral("/SUB"));
        for (const QString& name : kScreens + kOthers) {
            QFile f(folder() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        start();
    }

    void cleanup() { stop(); }

    // Tapes, snapshots and archives follow the screens' patterns, in any case.
    void openListsTapesSnapshotsAndArchivesToo()
    {
        const QStringList kInner{"GAME.TAP", "b.tzx", "c.Pzx",    "d.z80",    "E.SNA",
                                 "f.szx",    "G.ZIP", "h.tap.gz", "i.trd.BZ2"};
        for (const QString& name : kInner) {
            QFile f(folder() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto dialog = shown(requestOf(Qt::Key_F3), FileDialogMode::Open);
        QTRY_COMPARE(listed(*dialog), sorted(QStringList{"SUB"} + kScreens + kInner));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("$c"));
    }

    void openListsEveryScreenWhateverItsCaseAndPicksByMouse()
    {
        auto dialog = shown(requestOf(Qt::Key_F3), FileDialogMode::Open);
        // The description reads as the program words it; Qt's patterns stay hidden.
        QCOMPARE(filterTexts(*dialog),
                 (QStringList{"Spectrum Screens (*.scr,*.$c,*.$c!,*.s,*.trd,*.scl)", "All files (*)"}));
        // The list fills in the background.
        QTRY_COMPARE(listed(*dialog), sorted(QStringList{"SUB"} + kScreens));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("$c"));

        chooseFilter(*dialog, 1);
        QTRY_COMPARE(listed(*dialog), sorted(QStringList{"SUB"} + kScreens + kOthers));
        QCOMPARE(dialog->defaultSuffix(), QString());
        chooseFilter(*dialog, 0);
        QTRY_COMPARE(listed(*dialog), sorted(QStringList{"SUB"} + kScreens));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("$c"));

        // A double-click on a listed name opens it.
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        const QAbstractItemModel* model = view->model();
        QModelIndex game;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            if (model->index(row, 0, view->rootIndex()).data().toString() == QStringLiteral("GAME.SCR"))
                game = model->index(row, 0, view->rootIndex());
        QVERIFY(game.isValid());
        const QPoint at = view->visualRect(game).center();
        QTest::mouseEvent(QTest::MouseClick, view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseEvent(QTest::MouseDClick, view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const FileDialogResult picked = fileDialogResult(*dialog);
        QCOMPARE(picked.path, folder() + QStringLiteral("/GAME.SCR"));
        QCOMPARE(picked.filterIndex, 1);
    }

    // A typed name that exists opens as typed, with or without an extension;
    // the filter's extension is added only to a name that does not exist.
    // (Typed paths from the root are typed for real in the end-to-end test.)
    void openTakesAnExistingTypedNameAsItIs()
    {
        for (const char* name : {"tape", "card.$c"}) {
            QFile f(folder() + QLatin1Char('/') + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString abs = folder() + QLatin1Char('/');
        const struct {
            QString typed;
            int filter;
            QString path;  // empty: "not found" is said and the dialog stays open
            QString missing;
        } cases[] = {
            {"tape", 0, abs + "tape", {}},
            {"notes", 0, abs + "notes", {}},
            {"card", 0, abs + "card.$c", {}},
            {"GAME.SCR", 0, abs + "GAME.SCR", {}},
            {"tape", 1, abs + "tape", {}},
            {"missing", 0, {}, "missing.$c"},
            {"card", 1, {}, "card"},
        };
        for (const auto& c : cases) {
            auto dialog = shown(requestOf(Qt::Key_F3), FileDialogMode::Open);
            chooseFilter(*dialog, c.filter);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, c.typed);

            const QString message = pressReturnAnswering(name, QMessageBox::Ok);

            const QString context = c.typed + QStringLiteral(" in filter ") + QString::number(c.filter);
            if (c.missing.isEmpty())
                QVERIFY2(message.isEmpty(), qPrintable(context + QStringLiteral(": ") + message));
            else
                QVERIFY2(message.startsWith(c.missing + QStringLiteral("\nFile not found")),
                         qPrintable(context + QStringLiteral(": ") + message));
            QVERIFY2((dialog->result() == QDialog::Accepted) == !c.path.isEmpty(), qPrintable(context));
            if (!c.path.isEmpty())
                QCOMPARE(fileDialogResult(*dialog).path, c.path);
        }
    }

    void exportSuffixFollowsTheFilter()
    {
        auto dialog = shown(requestOf(Qt::Key_F2), FileDialogMode::Save);
        QCOMPARE(filterTexts(*dialog), (QStringList{"Bitmap (*.bmp)", "Jpeg (*.jpg)", "PNG image (*.png)",
                                                    "GIF image (*.gif)", "All files (*)"}));
        const struct {
            int filter;
            const char* suffix;
        } steps[] = {{0, "bmp"}, {1, "jpg"}, {4, ""}, {2, "png"}, {3, "gif"}, {0, "bmp"}, {4, ""}, {1, "jpg"}};
        for (const auto& s : steps) {
            chooseFilter(*dialog, s.filter);
            QCOMPARE(dialog->defaultSuffix(), QString::fromLatin1(s.suffix));
            QCOMPARE(fileDialogResult(*dialog).filterIndex, s.filter + 1);
        }
    }

    void exportAsksBeforeReplacingWhetherTheExtensionIsTypedOrAdded()
    {
        // Each answer to the question, and whether the dialog then closes.
        const struct {
            const char* typed;
            int filter;
            QMessageBox::StandardButton answer;  // NoButton: no question expected
            const char* path;
            bool accepted;
        } cases[] = {
            {"river", 0, QMessageBox::No, "river.bmp", false},
            {"river", 0, QMessageBox::Yes, "river.bmp", true},
            {"river.bmp", 0, QMessageBox::No, "river.bmp", false},
            {"river", 1, QMessageBox::NoButton, "river.jpg", true},
            {"river", 2, QMessageBox::NoButton, "river.png", true},
            {"river", 3, QMessageBox::NoButton, "river.gif", true},
            {"river", 4, QMessageBox::NoButton, "river", true},
        };
        for (const auto& c : cases) {
            auto dialog = shown(requestOf(Qt::Key_F2), FileDialogMode::Save);
            chooseFilter(*dialog, c.filter);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            const QString target = folder() + QLatin1Char('/') + QString::fromLatin1(c.path);
            QCOMPARE(dialog->selectedFiles(), QStringList{target});

            const QString question =
                pressReturnAnswering(name, c.answer == QMessageBox::NoButton ? QMessageBox::No : c.answer);

            QCOMPARE(question.contains(QString::fromLatin1(c.path) + QStringLiteral(" already exists")),
                     c.answer != QMessageBox::NoButton);
            QCOMPARE(dialog->result() == QDialog::Accepted, c.accepted);
            QCOMPARE(dialog->isVisible(), !c.accepted);
            if (c.accepted)
                QCOMPARE(fileDialogResult(*dialog).path, target);
        }
    }
};

QTEST_MAIN(FileDialogsTest)
#include "test_file_dialogs.moc"
