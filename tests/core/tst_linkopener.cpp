// SPDX-FileCopyrightText: 2026 The Halvora developers
// SPDX-License-Identifier: MIT
#include <halvora/linkopener.h>

#include <QSignalSpy>
#include <QTest>

class TestLinkOpener : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyWebPagesAreOpened_data();
    void onlyWebPagesAreOpened();
    void linksOfTheOwnSchemeStayInside_data();
    void linksOfTheOwnSchemeStayInside();
    void aLinkThatTheProgramCanNotOpenIsNotToldTwice();
    void aBrowserThatDoesNotStartIsTold();
};

void TestLinkOpener::onlyWebPagesAreOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    const auto row = [](const char *link, bool opened) {
        const QByteArray name = QUrl::toPercentEncoding(QString::fromUtf8(link), ":/?#@%\\ ");
        QTest::newRow(name.isEmpty() ? "empty" : name.constData()) << QString::fromUtf8(link) << opened;
    };
    row("https://www.corvia.example/", true);
    row("http://www.corvia.example/a?b=c#d", true);
    row("HTTPS://WWW.CORVIA.EXAMPLE/", true);
    row("http://[2001:db8::1]:8080/", true);
    row("https://\u0430pple.example/", true);
    row("https://www.corvia.example/a\\b", true);
    row("https://www.corvia.example/?q=%22a%20b%22", true);
    row("", false);
    row("www.corvia.example", false);
    row("/etc/passwd", false);
    row("//www.corvia.example/x", false);
    row("https:www.corvia.example", false);
    row("https:\\\\www.corvia.example", false);
    row("file:///etc/passwd", false);
    row("javascript:alert(1)", false);
    row("JavaScript://www.corvia.example/%0Aalert(1)", false);
    row("vbscript:msgbox(1)", false);
    row("data:text/html,x", false);
    row("about:blank", false);
    row("smb://host/share", false);
    row("ssh://host", false);
    row("ftp://www.corvia.example/", false);
    row("view-source:https://www.corvia.example/", false);
    row("mailto:a@corvia.example", false);
    row("https://", false);
    row("https:///path", false);
    row("https://./", false);
    row("https://user@www.corvia.example/", false);
    row("https://user:word@www.corvia.example/", false);
    row("https://:word@www.corvia.example/", false);
    row("https://@www.corvia.example/", false);
    row("https://:@www.corvia.example/", false);
    row("https://www.corvia.example\\@other.example/", false);
    row("http://www.corvia.example:99999/", false);
    row("pinegate://details?filegroup=abc", false);
    row(" https://www.corvia.example/", false);
    row("\u00a0https://www.corvia.example/", false);
    row("\x01https://www.corvia.example/", false);
    row("\thttps://www.corvia.example/", false);
    row("ht\ntps://www.corvia.example/", false);
    row("https://www.corvia .example/", false);
    row("https://www.cor\tvia.example/", false);
    row("https://www.corvia.example%00/", false);
    row("https://www.corvia.example/a\nb", false);
    row("https://www.corvia.example/?a\rb", false);
    row("https://www.corvia.example/#\x1b[2J", false);
    row("https://www.corvia.example/%0d%0aHost:", false);
    row("https://www.corvia.example/%00", false);
    const QString page = QStringLiteral("https://www.corvia.example/");
    QTest::newRow("a megabyte") << page + QString(1 << 20, QLatin1Char('a')) << false;
    QTest::newRow("short when read, long when sent") << page + QString(4000, QChar(0x4e00)) << false;
    QTest::newRow("8192 bytes") << page + QString(8192 - page.size(), QLatin1Char('a')) << true;
}

void TestLinkOpener::onlyWebPagesAreOpened()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    LinkOpener links;
    QList<QUrl> urls;
    links.setOpener([&urls](const QUrl &url) {
        urls.append(url);
        return true;
    });
    const QSignalSpy refused(&links, &LinkOpener::refused);
    // However whoever read the link took it.
    const QUrl tolerant(link, QUrl::TolerantMode);
    const QUrl strict(link, QUrl::StrictMode);
    QCOMPARE(links.open(tolerant), opened);
    QCOMPARE(links.open(strict), opened && strict.isValid());
    QCOMPARE(refused.count(), 2 - urls.size());
    for (const QUrl &url : qAsConst(urls))
        QCOMPARE(url.toEncoded(), tolerant.toEncoded());
}

void TestLinkOpener::linksOfTheOwnSchemeStayInside_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("goesTo");
    const auto row = [](const char *scheme, const char *link, const char *goesTo) {
        QTest::addRow("%s and %s", *scheme ? scheme : "none", link)
            << QString::fromUtf8(scheme) << QString::fromUtf8(link) << QString::fromUtf8(goesTo);
    };
    row("pinegate", "pinegate://details?filegroup=abc", "program");
    row("pinegate", "PINEGATE://details?filegroup=abc", "program");
    row("PineGate", "pinegate://details?filegroup=abc", "program");
    row("pinegate", "https://www.corvia.example/", "browser");
    row("pinegate", "pinegates://details?filegroup=abc", "nowhere");
    row("pinegate", "details?filegroup=abc", "nowhere");
    row("", "details?filegroup=abc", "nowhere");
    row("", "pinegate://details?filegroup=abc", "nowhere");
    row("https", "https://www.corvia.example/", "browser");
    row("HTTP", "http://www.corvia.example/", "browser");
}

void TestLinkOpener::linksOfTheOwnSchemeStayInside()
{
    QFETCH(QString, scheme);
    QFETCH(QString, link);
    LinkOpener links;
    QString wentTo;
    const auto goTo = [&wentTo](const QString &place) {
        return [&wentTo, place](const QUrl &) {
            wentTo += place;
            return true;
        };
    };
    links.setOpener(goTo(QStringLiteral("browser")));
    links.setOwnScheme(scheme, goTo(QStringLiteral("program")));
    connect(&links, &LinkOpener::refused, this, [&wentTo] { wentTo += QStringLiteral("nowhere"); });
    links.open(QUrl(link));
    QTEST(wentTo, "goesTo");
}

void TestLinkOpener::aLinkThatTheProgramCanNotOpenIsNotToldTwice()
{
    LinkOpener links;
    links.setOwnScheme(QStringLiteral("pinegate"), [](const QUrl &) { return false; });
    const QSignalSpy refused(&links, &LinkOpener::refused);
    QVERIFY(!links.open(QUrl(QStringLiteral("pinegate://elsewhere"))));
    QCOMPARE(refused.count(), 0);
}

void TestLinkOpener::aBrowserThatDoesNotStartIsTold()
{
    LinkOpener links;
    links.setOpener([](const QUrl &) { return false; });
    const QSignalSpy refused(&links, &LinkOpener::refused);
    QVERIFY(!links.open(QUrl(QStringLiteral("https://www.corvia.example/"))));
    QCOMPARE(refused.count(), 1);
}

QTEST_GUILESS_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
