// SPDX-FileCopyrightText: 2026 The Halvora developers
// SPDX-License-Identifier: MIT
#include "runningprogram.h"

#include <halvora/connectorplugin.h>
#include <halvora/linkopener.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int aMinute = 60'000;

QByteArray oneFile()
{
    return QByteArrayLiteral("<?xml version='1.0' encoding='UTF-8'?><nzb>"
                             "<file poster='a@corvia.example' date='1700000000' subject='A photo of the sea'>"
                             "<groups><group>alt.binaries.pictures</group></groups><segments>"
                             "<segment bytes='1000' number='1'>one@corvia.example</segment>"
                             "</segments></file></nzb>");
}

} // namespace

/// Links and files that a person, the account service, the desktop or another program wants to be opened.
class TestOutside : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void linksOfTheProviderAreOpenedWhereTheyBelong_data();
    void linksOfTheProviderAreOpenedWhereTheyBelong();
    void aFileFromOutsideIsShown_data();
    void aFileFromOutsideIsShown();
    void aGroupOfFilesFromOutsideIsShown();
    void nothingElseComesIn_data();
    void nothingElseComesIn();
    void whatTheCommandLineNamesIsOpened_data();
    void whatTheCommandLineNamesIsOpened();
    void aCallBringsTheWindowToTheFront();
    void aFileIsChosenInTheMenu();
    void aFileIsDroppedOnTheWindow_data();
    void aFileIsDroppedOnTheWindow();

private:
    QDockWidget *details() { return m_program->find<QDockWidget>("DetailsDock"); }
    bool showsTheFile();
    bool statusBarSays(const QString &text);

    QTemporaryDir m_folder;
    std::unique_ptr<RunningProgram> m_program;
    QStringList m_browsed;
};

void TestOutside::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_folder.path()));
    for (const char *name : {"sea.nzb", "a b#c%20.NZB", "notes.txt"}) {
        QFile file(m_folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(oneFile()), oneFile().size());
    }
}

void TestOutside::init()
{
    m_browsed.clear();
    m_program = std::make_unique<RunningProgram>();
    m_program->open();
    m_program->application().core()->links().setOpener([this](const QUrl &url) {
        m_browsed.append(QString::fromLatin1(url.toEncoded()));
        return true;
    });
    QVERIFY(!details()->isVisible());
}

void TestOutside::cleanup()
{
    if (m_program)
        m_program->close();
    m_program.reset();
}

bool TestOutside::showsTheFile()
{
    const auto *list = m_program->find<QAbstractItemView>("detailsList");
    return details()->isVisible() && list->model()->rowCount() == 1 &&
           list->model()->index(0, 0).data().toString() == QLatin1String("A photo of the sea");
}

bool TestOutside::statusBarSays(const QString &text)
{
    return m_program->find<QLabel>("halvora.notice")->text().contains(text);
}

void TestOutside::linksOfTheProviderAreOpenedWhereTheyBelong_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("browsed");
    QTest::addColumn<bool>("isDetails");
    const auto row = [](const char *link, const char *browsed, bool isDetails) {
        QTest::newRow(QUrl::toPercentEncoding(QString::fromUtf8(link), ":/?#@%&=\\ ").constData())
            << QString::fromUtf8(link) << QString::fromUtf8(browsed) << isDetails;
    };
    const auto opened = [&row](const char *link, const char *browsed) { row(link, browsed, false); };
    const auto refused = [&row](const char *link) { row(link, "", false); };
    opened("https://my.corvia.example/", "https://my.corvia.example/");
    opened("HTTP://My.Corvia.example/?a=b#c", "http://my.corvia.example/?a=b#c");
    opened("https://\u0430pple.example/", "https://xn--pple-43d.example/");
    opened("https://my.corvia.example/$(x) `y`", "https://my.corvia.example/$(x)%20%60y%60");
    row("pinegate://details?filegroup=abc", "", true);
    row("PineGate://details?filegroup=abc", "", true);
    refused("pinegate://details?filegroup=");
    refused("pinegate://settings");
    refused("pinegate:");
    refused("file:///etc/passwd");
    refused("javascript:alert(1)");
    refused("data:text/html,x");
    refused("smb://host/share");
    refused("ssh://host");
    refused("view-source:https://my.corvia.example/");
    refused("vbscript:x");
    refused("ftp://my.corvia.example/");
    refused("about:blank");
    refused("mailto:a@corvia.example");
    refused("//my.corvia.example/");
    refused("my.corvia.example");
    refused("https:my.corvia.example");
    refused("http:///x");
    refused("https://user@my.corvia.example/");
    refused("https://user:word@my.corvia.example/");
    refused("https://@my.corvia.example/");
    refused("http://my.corvia.example:99999/");
    refused(" https://my.corvia.example/");
    refused("\x01https://my.corvia.example/");
    refused("https://my.cor\tvia.example/");
    refused("https://my.corvia.example/a\nb");
    refused("https://my.corvia.example\\@other.example/");
}

void TestOutside::linksOfTheProviderAreOpenedWhereTheyBelong()
{
    QFETCH(QString, link);
    QFETCH(QString, browsed);
    QFETCH(bool, isDetails);
    m_program->application().connectorPlugin()->openUrl(UrlInfo(QUrl(link)));
    QCOMPARE(m_browsed.join(QLatin1Char(' ')), browsed);
    QCOMPARE(details()->isVisible(), isDetails);
    QCOMPARE(statusBarSays(QStringLiteral("ink was not opened")), browsed.isEmpty() && !isDetails);
}

void TestOutside::aFileFromOutsideIsShown_data()
{
    QTest::addColumn<QString>("text");
    const auto path = [this](const char *name) { return m_folder.filePath(QLatin1String(name)); };
    QTest::newRow("a path") << path("sea.nzb");
    QTest::newRow("a path as nobody thought of it") << path("a b#c%20.NZB");
    QTest::newRow("a link") << QString::fromLatin1(QUrl::fromLocalFile(path("a b#c%20.NZB")).toEncoded());
    QTest::newRow("another name") << path("notes.txt");
}

void TestOutside::aFileFromOutsideIsShown()
{
    QFETCH(QString, text);
    m_program->application().openFromOutside(text);
    QTRY_VERIFY_WITH_TIMEOUT(showsTheFile(), aMinute);
}

void TestOutside::aGroupOfFilesFromOutsideIsShown()
{
    m_program->application().openFromOutside(QStringLiteral("pinegate://details?filegroup=abc"));
    QVERIFY(details()->isVisible());
    QVERIFY(!statusBarSays(QStringLiteral("not opened")));
}

void TestOutside::nothingElseComesIn_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"https://www.corvia.example/", "http://www.corvia.example/a.nzb",
                             "javascript:alert(1)", "smb://host/a.nzb", "file://host/a.nzb",
                             "pinegate://settings", "sea.nzb", "--plugins=/tmp", "/tmp/a\nb.nzb", ""})
        QTest::newRow(QUrl::toPercentEncoding(QLatin1String(text), ":/").constData())
            << QString(QLatin1String(text));
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('/'));
}

void TestOutside::nothingElseComesIn()
{
    QFETCH(QString, text);
    m_program->application().openFromOutside(text);
    QVERIFY(statusBarSays(QStringLiteral("was not opened")));
    QVERIFY(m_browsed.isEmpty());
    QVERIFY(!details()->isVisible());
}

void TestOutside::whatTheCommandLineNamesIsOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("a file in the current folder") << QStringLiteral("sea.nzb") << QStringLiteral("file");
    QTest::newRow("a file") << m_folder.filePath(QStringLiteral("sea.nzb")) << QStringLiteral("file");
    QTest::newRow("a link") << QStringLiteral("pinegate://details?filegroup=abc") << QStringLiteral("group");
    QTest::newRow("another link") << QStringLiteral("https://www.corvia.example/")
                                  << QStringLiteral("refused");
    QTest::newRow("nothing") << QString() << QString();
}

void TestOutside::whatTheCommandLineNamesIsOpened()
{
    QFETCH(QString, link);
    QFETCH(QString, outcome);
    cleanup(); // there is one plug-in in a process
    const QTemporaryDir profile;
    Options options;
    options.profile = profile.path();
    options.pluginDirectory = QStringLiteral(PLUGIN_DIRECTORY);
    options.link = link;
    Application application(options);
    application.start();
    auto *dock = application.window()->findChild<QDockWidget *>(QStringLiteral("DetailsDock"));
    const auto *notice = application.window()->findChild<QLabel *>(QStringLiteral("halvora.notice"));
    const auto *list = dock->findChild<QAbstractItemView *>(QStringLiteral("detailsList"));
    QCoreApplication::processEvents(); // the end of the start
    const bool opens = outcome == QLatin1String("file") || outcome == QLatin1String("group");
    QCOMPARE(dock->isVisible(), opens);
    QCOMPARE(notice->text().contains(QLatin1String("was not opened")), outcome == QLatin1String("refused"));
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), outcome == QLatin1String("file") ? 1 : 0, aMinute);
}

void TestOutside::aCallBringsTheWindowToTheFront()
{
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), aMinute);
    MainWindow &window = m_program->window();
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), aMinute);
    m_program->application().answerCall(QString());
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), aMinute);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!details()->isVisible());
    QVERIFY(!statusBarSays(QStringLiteral("was not opened")));
    m_program->application().answerCall(m_folder.filePath(QStringLiteral("sea.nzb")));
    QTRY_VERIFY_WITH_TIMEOUT(showsTheFile(), aMinute);
}

void TestOutside::aFileIsChosenInTheMenu()
{
    auto *entry = m_program->find<QAction>("halvora.open");
    QVERIFY(entry->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_O)));
    entry->trigger();
    auto *dialog = m_program->window().findChild<QFileDialog *>();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    dialog->setDirectory(m_folder.path());
    dialog->selectFile(m_folder.filePath(QStringLiteral("sea.nzb")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->selectedFiles().isEmpty(), aMinute);
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY_WITH_TIMEOUT(showsTheFile(), aMinute);
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->window().findChild<QFileDialog *>(), aMinute);
}

void TestOutside::aFileIsDroppedOnTheWindow_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("isTaken");
    const auto local = [this](const char *name) {
        return QUrl::fromLocalFile(m_folder.filePath(QLatin1String(name)));
    };
    const QUrl sea = local("sea.nzb");
    QTest::newRow("a file") << QList<QUrl>{sea} << true;
    QTest::newRow("capitals and a hash") << QList<QUrl>{local("a b#c%20.NZB")} << true;
    QTest::newRow("two files") << QList<QUrl>{sea, sea} << false;
    QTest::newRow("another kind of file") << QList<QUrl>{local("notes.txt")} << false;
    QTest::newRow("a file elsewhere") << QList<QUrl>{QUrl(QStringLiteral("https://host/a.nzb"))} << false;
    QTest::newRow("text") << QList<QUrl>{} << false;
}

void TestOutside::aFileIsDroppedOnTheWindow()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, isTaken);
    QMimeData data;
    data.setText(QStringLiteral("sea.nzb"));
    data.setUrls(urls);
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&m_program->window(), &enter);
    QCOMPARE(enter.isAccepted(), isTaken);
    QDropEvent drop(QPointF(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&m_program->window(), &drop);
    QCOMPARE(drop.isAccepted(), isTaken);
    QCOMPARE(details()->isVisible(), isTaken);
    if (isTaken) {
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QTRY_VERIFY_WITH_TIMEOUT(showsTheFile(), aMinute);
    }
}

QTEST_MAIN(TestOutside)
#include "tst_outside.moc"
