// The narrow interfaces a command group uses, taken from one object that
// implements them all (the main window). A group declares exactly the
// interfaces it depends on, and is still built as `Group(mainWindow)`.
// A group that works on the program's state also lists the session; the
// host hands over the one it holds through `session()`.
#pragma once

#include <concepts>
#include <tuple>
#include <type_traits>

namespace tavrel::app {
class Session;
}

template <class Part, class Host>
concept HostPart = std::is_base_of_v<Part, Host> || requires(Host& host) {
    { host.session() } -> std::same_as<Part&>;
};

template <class Part, class Host> Part& hostPart(Host& host) {
    if constexpr (std::is_base_of_v<Part, Host>)
        return static_cast<Part&>(host);
    else
        return host.session();
}

template <class... Interfaces> class HostSet {
  public:
    template <class Host>
    requires(HostPart<Interfaces, Host>&&...) HostSet(Host& host) : refs_(hostPart<Interfaces>(host)...) {}

    HostSet(Interfaces&... refs) : refs_(refs...) {}

    template <class Interface> Interface& get() const { return std::get<Interface&>(refs_); }

  private:
    std::tuple<Interfaces&...> refs_;
};
