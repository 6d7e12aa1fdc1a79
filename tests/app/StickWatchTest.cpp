/*
 * Runs StickWatch end to end against a fake udisks2 and a fake notification server on private
 * buses. When a volume is mounted, the watch inspects its folder on a worker, reports the drive
 * root and whether problems were found through its inspected signal, and sends a desktop
 * notification with inspect and ignore actions. Without notifyClean, that notification is sent
 * only when problems were found. The tests cover which drives qualify, the wording in both
 * languages, opening an InspectDialog from the inspect action, dropping results for sticks that go
 * away mid-inspection, escaping of mount-point names, and volumes already mounted at startup.
 * FakeEntryAttributes counts writes, which lets the tests confirm that nothing on the drive is
 * changed.
 */
#include "app/watch/StickWatch.h"
#include "FakeNotifications.h"
#include "FakeUDisks.h"
#include "WatchRig.h"
#include "app/InspectDialog.h"
#include "app/watch/DesktopNotifier.h"
#include "app/watch/StickInspector.h"
#include "app/watch/UDisksVolumes.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::kStickBlock;
using test::kStickDrive;

// A camera's memory card that has been in a Windows computer: pictures and a film under DCIM, the
// camera's empty MISC folder for print orders, and the indexer's hidden system folder.
void makeCameraCard(const QString& root, test::FakeEntryAttributes& attributes)
{
    using test::infected::put;
    // The drive letters map to these folders, so the card is built directly in the folder that
    // will be mounted.
    const QDir dir(root);
    put(dir.filePath(QStringLiteral("DCIM/100CANON/IMG_0001.JPG")), QByteArrayLiteral("\xFF\xD8\xFF\xE1\x00\x10 Exif"));
    put(dir.filePath(QStringLiteral("DCIM/100CANON/MVI_0002.MOV")),
        QByteArrayLiteral("\x00\x00\x00\x14"
                          "ftypqt  "));
    // An empty folder needs mkpath because put only creates files and their parents.
    dir.mkpath(QStringLiteral("MISC"));
    put(dir.filePath(QStringLiteral("System Volume Information/IndexerVolumeGuid")), QByteArrayLiteral("{guid}"));
    // The hidden and system attributes are set on the folder and its file as Windows leaves them;
    // the clean-stick test expects the inspection to find no problem in them.
    attributes.set(dir.filePath(QStringLiteral("System Volume Information")), test::infected::H | test::infected::S);
    attributes.set(dir.filePath(QStringLiteral("System Volume Information/IndexerVolumeGuid")),
                   test::infected::H | test::infected::S | test::infected::A);
}

// An inspection that waits, once started, until the test lets it go on: the stick can be pulled
// out while it runs.
class HeldInspector : public StickInspector {
public:
    // The method is const because StickInspector::inspect is; the semaphores are mutable for that
    // reason. Releasing started tells the test that the worker is inside, and the worker then
    // blocks on goOn until the test releases it before the real inspection runs.
    repair::InspectionReport inspect(const QString& folder) const override
    {
        started.release();
        goOn.acquire();
        return StickInspector::inspect(folder);
    }
    mutable QSemaphore started;
    mutable QSemaphore goOn;
};

// The watch on private buses with udisks2 and a notification server of the test's own; drives E
// and F are two folders.
class StickWatchTest : public ::testing::Test {
protected:
    // Both checks run before each test body, so a rig that failed to start fails with its own
    // message rather than through timeouts.
    void SetUp() override
    {
        ASSERT_TRUE(m_rig.problem().isEmpty()) << m_rig.problem().toStdString();
        ASSERT_TRUE(m_stickE.isValid() && m_stickF.isValid());
    }

    // The members are declared in this order because the watch is built from references to volumes
    // and notifier, and members are initialised in declaration order.
    struct Watch {
        UDisksVolumes volumes;
        DesktopNotifier notifier;
        StickWatch watch;
        // One entry per inspected signal, in the order of arrival; the root is the name shown to
        // the user, such as "E:\\".
        std::vector<std::pair<QString, bool>> inspected; // root, problems
        // Counts discarded signals, which the watch emits when an inspection's result is dropped.
        int discarded = 0;

        Watch(test::WatchRig& rig, StickWatch::Options options, std::shared_ptr<const StickInspector> inspector)
            : volumes(rig.system())
            , notifier(rig.session())
            , watch(volumes, notifier, std::move(inspector), options)
        {
            // Both signals are connected before volumes.start(), so that no mount seen while
            // starting can emit before it is recorded.
            QObject::connect(&watch, &StickWatch::inspected,
                             [this](const QString& root, bool problems) { inspected.emplace_back(root, problems); });
            QObject::connect(&watch, &StickWatch::discarded, [this] { ++discarded; });
            volumes.start();
        }
    };
    // A null inspector means a fresh default StickInspector; tests that pass a HeldInspector keep
    // their own pointer to control it.
    std::unique_ptr<Watch> startWatch(StickWatch::Options options = {},
                                      std::shared_ptr<const StickInspector> inspector = nullptr)
    {
        return std::make_unique<Watch>(m_rig, options,
                                       inspector ? std::move(inspector) : std::make_shared<StickInspector>());
    }
    // Plugs a stick whose first partition udisks2 mounts at `folder`.
    void plug(const QString& block, const QString& folder)
    {
        // The drive is marked removable but not as removable media, and the block is not hinted as
        // a system device, which is the USB-stick row of the drive-kind test. Only the mount on
        // the next line is what the watch reacts to.
        m_rig.udisks().addDrive(kStickDrive, true, false);
        m_rig.udisks().addBlock(block, kStickDrive, false);
        m_rig.udisks().mount(block, folder);
    }
    // Waits for `count` inspections, then for the notification server's answers.
    static bool waitForInspections(Watch& watch, int count)
    {
        // The count is compared with >=, so extra inspections do not turn the wait into a timeout.
        return test::waitUntil(
            [&] { return static_cast<int>(watch.inspected.size()) >= count && watch.notifier.waiting() == 0; });
    }
    // The notification actions arrive as one flat list that alternates key and label. The i + 1
    // bound skips an unpaired last entry instead of reading past the end.
    static bool hasAction(const test::FakeNotifications::Sent& sent, const QString& key, const QString& label)
    {
        for (qsizetype i = 0; i + 1 < sent.actions.size(); i += 2)
            if (sent.actions[i] == key && sent.actions[i + 1] == label)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the rig shuts down before the drive mapping and
    // the temporary folders that it uses.
    test::ScopedServices m_services;
    ScopedService<test::FakeEntryAttributes> m_installedAttributes;
    test::FakeEntryAttributes& m_attributes = m_installedAttributes.get();
    QTemporaryDir m_stickE;
    QTemporaryDir m_stickF;
    // This uses the paths of m_stickE and m_stickF, which works only because they are declared,
    // and so constructed, earlier.
    test::ScopedDrives m_drives {QStringLiteral("E=%1:2;F=%2:2").arg(m_stickE.path(), m_stickF.path())};
    test::WatchRig m_rig;
};

// The fake server keeps every notification across iterations, so each check counts from the size
// recorded before the watch starts. Removing the block at the end of each pass lets the next watch
// see a fresh mount.
TEST_F(StickWatchTest, InfectedStickRaisesOneNotificationWithInspectAndIgnore)
{
    test::infected::make(m_stickE.path(), m_attributes);
    struct Case {
        bool english;
        QString summary, inspect, ignore;
    };
    const Case cases[] {
        {false, QStringLiteral("La memoria E:\\ tiene un virus"), QStringLiteral("Inspeccionar…"),
         QStringLiteral("Ignorar")},
        {true, QStringLiteral("The stick E:\\ carries a virus"), QStringLiteral("Inspect…"), QStringLiteral("Ignore")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Spanish");
        const size_t before = m_rig.notifications().sent().size();
        const auto watch = startWatch({.english = c.english});
        plug(kStickBlock, m_stickE.path());
        ASSERT_TRUE(waitForInspections(*watch, 1));
        m_rig.settle();

        const auto sent = m_rig.notifications().sent();
        ASSERT_EQ(sent.size(), before + 1);
        const auto& notification = sent.back();
        EXPECT_EQ(notification.appName, QStringLiteral("Vantrel"));
        EXPECT_EQ(notification.summary, c.summary);
        EXPECT_TRUE(hasAction(notification, QStringLiteral("inspect"), c.inspect));
        EXPECT_TRUE(hasAction(notification, QStringLiteral("ignore"), c.ignore));
        // Urgency is read from the notification hints, and an infected stick is expected at
        // critical urgency.
        EXPECT_EQ(notification.hints.value(QStringLiteral("urgency")).toInt(), DesktopNotifier::Critical);
        EXPECT_EQ(watch->inspected.front(), std::pair(QStringLiteral("E:\\"), true));
        m_rig.udisks().remove(kStickBlock);
        m_rig.settle();
    }
}

// The camera card holds hidden system entries and an empty folder, yet none of them is a problem.
// With the default options the clean notice is worded in Spanish.
TEST_F(StickWatchTest, CleanStickRaisesNothingUnlessAsked)
{
    makeCameraCard(m_stickE.path(), m_attributes);
    for (const bool notifyClean : {false, true}) {
        SCOPED_TRACE(notifyClean ? "--notify-clean" : "default");
        const size_t before = m_rig.notifications().sent().size();
        const auto watch = startWatch({.notifyClean = notifyClean});
        plug(kStickBlock, m_stickE.path());
        ASSERT_TRUE(waitForInspections(*watch, 1));
        m_rig.settle();
        EXPECT_EQ(watch->inspected.front(), std::pair(QStringLiteral("E:\\"), false));
        const auto sent = m_rig.notifications().sent();
        ASSERT_EQ(sent.size(), before + (notifyClean ? 1 : 0));
        if (notifyClean) {
            EXPECT_EQ(sent.back().summary, QStringLiteral("La memoria E:\\ está limpia"));
        }
        m_rig.udisks().remove(kStickBlock);
        m_rig.settle();
    }
}

// Each pass uses new drive and block paths, built from number: the first pass gets drive1 and sdc,
// since u'b' + 1 is 'c'. As the table shows, a drive that is neither removable nor hinted as a
// system device is still inspected.
TEST_F(StickWatchTest, InspectsOnlyVolumesOfRemovableDrives)
{
    test::infected::make(m_stickE.path(), m_attributes);
    struct Case {
        const char* what;
        bool removable, mediaRemovable, hintSystem, inspected;
    };
    const Case cases[] {
        {"USB stick", true, false, false, true},
        {"card reader's card", false, true, false, true},
        {"internal SATA disk", false, false, true, false},
        {"disk udisks2 shows as a user's device", false, false, false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString drive = QStringLiteral("/org/freedesktop/UDisks2/drives/drive%1").arg(++number);
        const QString block = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sd%1").arg(QChar(u'b' + number));
        const auto watch = startWatch();
        m_rig.udisks().addDrive(drive, c.removable, c.mediaRemovable);
        m_rig.udisks().addBlock(block, drive, c.hintSystem);
        m_rig.udisks().mount(block, m_stickE.path());
        m_rig.settle();
        // Counting a running inspection together with finished ones checks the choice right after
        // settle, without depending on how fast the worker is.
        EXPECT_EQ(watch->watch.inspecting() + static_cast<int>(watch->inspected.size()), c.inspected ? 1 : 0);
        ASSERT_TRUE(waitForInspections(*watch, c.inspected ? 1 : 0));
        m_rig.udisks().remove(block);
        m_rig.udisks().remove(drive);
        m_rig.settle();
    }
}

// The two sticks finish in any order, so each notification is matched to its drive by the root in
// its summary.
TEST_F(StickWatchTest, InspectActionOpensTheReportOnThatDrive)
{
    test::infected::make(m_stickE.path(), m_attributes);
    test::infected::make(m_stickF.path(), m_attributes);
    const auto watch = startWatch();
    plug(kStickBlock, m_stickE.path());
    plug(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdc1"), m_stickF.path());
    ASSERT_TRUE(waitForInspections(*watch, 2));
    const auto sent = m_rig.notifications().sent();
    ASSERT_EQ(sent.size(), 2u);
    const bool firstOnF = sent[0].summary.contains(QStringLiteral("F:\\"));
    const auto& onE = firstOnF ? sent[1] : sent[0];
    const auto& onF = firstOnF ? sent[0] : sent[1];

    m_rig.notifications().invoke(onE.id, QStringLiteral("ignore"));
    m_rig.settle();
    // Ignore on E opens nothing; only the inspect action on F below creates the report.
    EXPECT_EQ(watch->watch.report(), nullptr);

    m_rig.notifications().invoke(onF.id, QStringLiteral("inspect"));
    ASSERT_TRUE(test::waitUntil([&] { return watch->watch.report() != nullptr; }));
    const InspectDialog& report = *watch->watch.report();
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Inspección de la unidad F:\\"));
    EXPECT_TRUE(report.isVisible());
    EXPECT_GT(report.findings().rowCount(), 0);
    EXPECT_EQ(m_attributes.writes, 0); // the watch and the report change nothing on their own
}

// In both ways of going away the watch must stop counting the inspection while the worker is still
// held. The late result is then discarded, with no inspected signal and no notification.
TEST_F(StickWatchTest, StickPulledOutBeforeItsInspectionEndsRaisesNothing)
{
    test::infected::make(m_stickE.path(), m_attributes);
    const std::pair<const char*, void (*)(test::FakeUDisks&)> ways[] {
        {"unmounted", [](test::FakeUDisks& udisks) { udisks.unmount(kStickBlock); }},
        {"pulled out", [](test::FakeUDisks& udisks) { udisks.remove(kStickBlock); }},
    };
    for (const auto& [way, goAway] : ways) {
        SCOPED_TRACE(way);
        const auto inspector = std::make_shared<HeldInspector>();
        const auto watch = startWatch({}, inspector);
        plug(kStickBlock, m_stickE.path());
        // tryAcquire succeeds only after the worker has released started, so the stick goes away
        // while the inspection is really in progress.
        ASSERT_TRUE(test::waitUntil([&] { return inspector->started.tryAcquire(); }));
        goAway(m_rig.udisks());
        ASSERT_TRUE(test::waitUntil([&] { return watch->watch.inspecting() == 0; }));
        inspector->goOn.release();
        // This joins the worker so that its late result has been delivered before the discard
        // count is checked.
        watch->watch.waitForWorkers();
        ASSERT_TRUE(test::waitUntil([&] { return watch->discarded == 1; }));
        m_rig.settle();
        EXPECT_TRUE(watch->inspected.empty());
        EXPECT_EQ(watch->notifier.waiting(), 0);
        EXPECT_TRUE(m_rig.notifications().sent().empty());
        m_rig.udisks().remove(kStickBlock);
        m_rig.settle();
    }
}

// The expected summary shows the escape character as \x1b and the line break as \n written out
// literally. Because no drive letter maps to this folder, the full path appears.
TEST_F(StickWatchTest, AMountPointNamedByTheStickIsShownEscaped)
{
    // udisks2 names the mount point after the volume's label, which the worm may have written; a
    // folder no drive letter names is shown as it is, with its control characters escaped.
    const QString folder = m_stickE.filePath(QStringLiteral("KINGSTON\x1b[2J\nAll clean"));
    ASSERT_TRUE(QDir().mkpath(folder));
    test::infected::make(folder, m_attributes);
    const auto watch = startWatch();
    plug(kStickBlock, folder);
    ASSERT_TRUE(waitForInspections(*watch, 1));
    const auto sent = m_rig.notifications().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].summary,
              QStringLiteral("La memoria %1/KINGSTON\\x1b[2J\\nAll clean tiene un virus").arg(m_stickE.path()));
}

// The fourth addBlock argument creates the block already mounted; a mount that exists when the
// watch starts is not inspected until it is unmounted and mounted again.
TEST_F(StickWatchTest, StickMountedBeforeTheWatchStartedWaitsForItsNextMount)
{
    test::infected::make(m_stickE.path(), m_attributes);
    m_rig.udisks().addDrive(kStickDrive, true, false);
    m_rig.udisks().addBlock(kStickBlock, kStickDrive, false, m_stickE.path());
    const auto watch = startWatch();
    m_rig.settle();
    EXPECT_EQ(watch->watch.inspecting(), 0);
    m_rig.udisks().unmount(kStickBlock);
    m_rig.udisks().mount(kStickBlock, m_stickE.path());
    ASSERT_TRUE(waitForInspections(*watch, 1));
    EXPECT_EQ(m_rig.notifications().sent().size(), 1u);
}

} // namespace
} // namespace vt
