// The narrow interfaces a command group uses, taken from one object that
// implements them all (the main window). A group declares exactly the
// interfaces it depends on, and is still built as `Group(mainWindow)`.
#pragma once

#include <tuple>
#include <type_traits>

template <class... Interfaces> class HostSet {
  public:
    template <class Host>
    requires(std::is_base_of_v<Interfaces, Host>&&...) HostSet(Host& host)
        : refs_(static_cast<Interfaces&>(host)...) {}

    HostSet(Interfaces&... refs) : refs_(refs...) {}

    template <class Interface> Interface& get() const { return std::get<Interface&>(refs_); }

  private:
    std::tuple<Interfaces&...> refs_;
};
