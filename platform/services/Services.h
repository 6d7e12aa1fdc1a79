#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The runtime services the system takes from its surroundings, each a small interface. One
// registry (services()) holds the implementations in use; the program installs the Qt ones, tests
// install doubles (tests/support/ServiceDoubles.h) and get the previous ones back afterwards.
namespace vt {

// Modal message box. A style adds the buttons (low four bits), the icon (the next four) and the
// default button (the next two: 0 the first, 256 the second): the program shows 0 OK; 16 critical
// icon, OK; 68 Yes/No, information icon; 35 Yes/No/Cancel, question icon, where Escape answers
// Cancel; 308 Yes/No, warning icon, No by default, for a question whose Yes cannot be taken back.
// Returns 1 for OK, 6 for Yes, 7 for No, 2 for Cancel. An empty title shows the application title.
class MessageBoxService {
public:
    // The buttons.
    static constexpr int ButtonsOk = 0;
    static constexpr int ButtonsYesNoCancel = 3;
    static constexpr int ButtonsYesNo = 4;
    // The icons.
    static constexpr int IconCritical = 16;
    static constexpr int IconQuestion = 32;
    static constexpr int IconWarning = 48;
    static constexpr int IconInformation = 64;
    // The default button, the one Enter presses: the first unless the second is asked for.
    static constexpr int DefaultFirst = 0;
    static constexpr int DefaultSecond = 256;
    // The styles the program shows.
    static constexpr int StyleOk = ButtonsOk;
    static constexpr int StyleCritical = ButtonsOk | IconCritical;
    static constexpr int StyleYesNoInformation = ButtonsYesNo | IconInformation;
    static constexpr int StyleYesNoCancelQuestion = ButtonsYesNoCancel | IconQuestion;
    static constexpr int StyleYesNoWarningDefaultNo = ButtonsYesNo | IconWarning | DefaultSecond;

    // The answers.
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;
    static constexpr int Yes = 6;
    static constexpr int No = 7;

    static constexpr int buttonsOf(int style) { return style & 0xF; }
    static constexpr int iconOf(int style) { return style & 0xF0; }
    static constexpr bool defaultsToSecond(int style) { return (style & 0x300) == DefaultSecond; }
    static constexpr bool asksYesNo(int style) { return buttonsOf(style) == ButtonsYesNo; }
    static constexpr bool asksYesNoCancel(int style) { return buttonsOf(style) == ButtonsYesNoCancel; }

    virtual ~MessageBoxService() = default;
    virtual int show(const QString& text, int style, const QString& title = {}) = 0;
};

// Starts a command line with a window style (3: maximised with the focus). A command line
// "explorer.exe <address>" opens the address in the desktop's browser. A failure to start raises a
// RuntimeError that names the command; the returned task number is positive.
class CommandLauncher {
public:
    static constexpr int MaximisedWithFocus = 3;
    virtual ~CommandLauncher() = default;
    virtual std::int32_t launch(const QString& commandLine, int windowStyle) = 0;
};

// Runs the handlers of waiting events on the calling thread.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
};

// A millisecond tick count that wraps at 2^32, as timeGetTime.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t ticks() = 0;
};

// Per-user settings: application, section, key -> text. A missing setting reads as the default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue = {})
        = 0;
    virtual void save(const QString& application, const QString& section, const QString& key, const QString& value) = 0;
};

// The screen's twips per pixel.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual int twipsPerPixelX() = 0;
    virtual int twipsPerPixelY() = 0;
};

// The application's title and the folder of its executable (no trailing separator).
class ApplicationInfo {
public:
    virtual ~ApplicationInfo() = default;
    virtual QString title() = 0;
    virtual QString path() = 0;
};

class FileSystem;
class DriveTable;
class EntryAttributes;

// The services the registry holds, one slot each.
using ServiceSlots = std::tuple<MessageBoxService, CommandLauncher, EventPump, Clock, SettingsStore, ScreenInfo,
                                ApplicationInfo, FileSystem, DriveTable, EntryAttributes>;

namespace detail {
template <class Implementation, class Slots>
struct SlotOf;
template <class Implementation, class Slot, class... Rest>
struct SlotOf<Implementation, std::tuple<Slot, Rest...>>
    : std::conditional_t<std::is_base_of_v<Slot, Implementation>, std::type_identity<Slot>,
                         SlotOf<Implementation, std::tuple<Rest...>>> {
};
} // namespace detail

// The service an implementation stands for: the first slot it derives from.
template <class Implementation>
using ServiceOf = typename detail::SlotOf<Implementation, ServiceSlots>::type;

// The one place every layer reaches its services through. Each slot starts with a default that
// needs no display (message boxes print to standard error and answer No/OK); `set` returns the
// implementation it replaces so that a guard can put it back.
class Services {
public:
    template <class Service>
    Service& get()
    {
        return *std::get<std::unique_ptr<Service>>(m_slots);
    }
    template <class Service>
    std::unique_ptr<Service> set(std::unique_ptr<Service> replacement)
    {
        std::swap(std::get<std::unique_ptr<Service>>(m_slots), replacement);
        return replacement;
    }

    MessageBoxService& messageBox() { return get<MessageBoxService>(); }
    CommandLauncher& launcher() { return get<CommandLauncher>(); }
    EventPump& pump() { return get<EventPump>(); }
    Clock& clock() { return get<Clock>(); }
    SettingsStore& settings() { return get<SettingsStore>(); }
    ScreenInfo& screen() { return get<ScreenInfo>(); }
    ApplicationInfo& application() { return get<ApplicationInfo>(); }
    FileSystem& files() { return get<FileSystem>(); }
    DriveTable& drives() { return get<DriveTable>(); }
    EntryAttributes& attributes() { return get<EntryAttributes>(); }

    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    template <class... Service>
    static std::tuple<std::unique_ptr<Service>...> slotsOf(std::tuple<Service...>*);

    decltype(slotsOf(static_cast<ServiceSlots*>(nullptr))) m_slots;
};

Services& services();

// The folder of a drive letter in the drive table the registry holds now (empty text: not in use);
// what the native file system is given to resolve drive paths.
QString registeredDriveFolder(QChar letter);

// The application title, caption of the main window and of message boxes without a title.
inline const QString kApplicationTitle = QStringLiteral("Vantrel");

} // namespace vt
