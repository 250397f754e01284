#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStatusBar>
#include <thread>

#include "app/share_notices.h"
#include "runtime/storage/storage_hooks.h"

using namespace Qt::StringLiterals;

namespace {

const ShareEvent kWaiting{ShareEvent::Waiting, u"/share/forma3.dat"_s, u"BUH-2"_s};
const ShareEvent kOver{ShareEvent::WaitOver, u"/share/forma3.dat"_s, {}};
const ShareEvent kBroken{ShareEvent::LockBroken, u"/share/forma3.dat"_s, u"BUH-2"_s};

// The frame's status bar says who holds the file while the wait lasts, from
// whichever thread waits.
TEST(ShareNotices, TheStatusBarShowsTheWaitWhileItLasts) {
    QStatusBar bar;
    const ShareNotices::InStatusBar notices(&bar);
    StorageHooks::tellShare(kWaiting);
    EXPECT_EQ(bar.currentMessage(), u"Файл занят другим рабочим местом (BUH-2), ожидание…"_s);
    StorageHooks::tellShare(kOver);
    EXPECT_TRUE(bar.currentMessage().isEmpty());

    std::thread([] { StorageHooks::tellShare(kBroken); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.currentMessage(),
              u"Файл /share/forma3.dat был занят другим рабочим местом (BUH-2), которое перестало "
              "отвечать; файл освобождён"_s);
}

// A command says it waits once however often it waits, and every broken lock.
TEST(ShareNotices, ACommandSaysItWaitsOnce) {
    QString text;
    QTextStream err(&text);
    {
        const ShareNotices::OnStream notices(err);
        for (const ShareEvent& event : {kWaiting, kOver, kWaiting, kBroken, kOver})
            StorageHooks::tellShare(event);
    }
    StorageHooks::tellShare(kWaiting);
    EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"Файл занят другим рабочим местом (BUH-2), ожидание…"_s,
                           u"Файл /share/forma3.dat был занят другим рабочим местом (BUH-2), "
                           "которое перестало отвечать; файл освобождён"_s}));
}

}  // namespace
