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
    void aBrowserThatDoesNotStartIsTold();
};

void TestLinkOpener::onlyWebPagesAreOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    const auto row = [](const char *link, bool opened) {
        QTest::newRow(*link ? link : "empty") << QString::fromUtf8(link) << opened;
    };
    row("https://www.corvia.example/", true);
    row("http://www.corvia.example/a?b=c#d", true);
    row("HTTPS://WWW.CORVIA.EXAMPLE/", true);
    row("", false);
    row("www.corvia.example", false);
    row("/etc/passwd", false);
    row("file:///etc/passwd", false);
    row("javascript:alert(1)", false);
    row("data:text/html,x", false);
    row("smb://host/share", false);
    row("ssh://host", false);
    row("view-source:https://www.corvia.example/", false);
    row("mailto:a@corvia.example", false);
    row("https://", false);
    row("https:///path", false);
    row("https://user@www.corvia.example/", false);
    row("https://user:word@www.corvia.example/", false);
    row("https://:word@www.corvia.example/", false);
    row("pinegate://details?filegroup=abc", false);
    row(" https://www.corvia.example/", false);
    row("https://www.corvia .example/", false);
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
    const QUrl url(link, QUrl::StrictMode);
    QCOMPARE(links.open(url), opened);
    QCOMPARE(urls.size(), opened ? 1 : 0);
    QCOMPARE(refused.count(), opened ? 0 : 1);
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
