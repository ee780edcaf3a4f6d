// Nothing of Qt's own dialogs is stored outside pxw.ini: with the program's
// start-up call made, the file dialog and the colour chooser leave no
// QtProject.conf in the user's settings folder (here a temporary one), and
// custom colours last while the program runs.
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace pxw;

class ApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit ApplicationTest(QString configDir) : configDir_(std::move(configDir)) {}

private:
    // Every file under the settings folder.
    QStringList stored() const
    {
        QStringList files;
        QDirIterator it(configDir_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    QString configDir_;

private slots:
    // Each case starts without a settings folder, so each answers for itself.
    void init() { QVERIFY(QDir(configDir_).removeRecursively()); }

    void fileDialogStoresNothing()
    {
        FileDialogRequest r;
        r.title = QStringLiteral("Open");
        r.filter = QStringLiteral("Spectrum Screens|*.scr|All files (*)|*");
        r.initialDir = QDir::tempPath();
        {
            auto dialog = createFileDialog(nullptr, r, FileDialogMode::Open);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            dialog->reject();
        }  // Qt stores the dialog's history as it is destroyed
        QCOMPARE(stored(), QStringList());
    }

    void customColoursLastForTheRunAndAreStoredNowhere()
    {
        const QColor custom(0x12, 0x34, 0x56);
        QColorDialog::setCustomColor(3, custom);
        {
            QColorDialog chooser;
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QColorDialog::setCustomColor(4, Qt::yellow);
            chooser.reject();
        }
        QCOMPARE(QColorDialog::customColor(3), custom);
        QCOMPARE(QColorDialog::customColor(4), QColor(Qt::yellow));
        QCOMPARE(stored(), QStringList());
    }
};

int main(int argc, char** argv)
{
    // The user's settings folder is a temporary one, named before Qt reads it.
    QTemporaryDir home;
    const QString config = home.path() + QStringLiteral("/.config");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    keepQtSettingsInMemory();  // as main() does first
    QApplication app(argc, argv);
    ApplicationTest test(config);
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
