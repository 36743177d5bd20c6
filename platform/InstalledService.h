#pragma once
// The platform's replaceable services (messages, file dialogs, help, cube automation): the
// one installed last, as tests install theirs, else the built-in one. A program with windows
// makes its desktop's services the built-in ones (widgets/DesktopServices.h); without that
// the built-in service is the plain fallback each service names.

namespace vantorell {

template <class Service>
class InstalledService {
public:
    Service& get(Service& fallback) const {
        if (installed_ != nullptr) {
            return *installed_;
        }
        return builtIn_ != nullptr ? *builtIn_ : fallback;
    }
    // Installs a service (nullptr: the built-in one again); returns the previous one.
    Service* install(Service* service) {
        Service* previous = installed_;
        installed_ = service;
        return previous;
    }

    // The service used when none is installed (nullptr: the fallback).
    void setBuiltIn(Service* service) { builtIn_ = service; }

private:
    Service* installed_ = nullptr;
    Service* builtIn_ = nullptr;
};

// Installs a service through `Install` for the lifetime of the guard.
template <class Service, Service* (*Install)(Service*)>
class ScopedService {
public:
    explicit ScopedService(Service& service) : previous_(Install(&service)) {}
    ~ScopedService() { Install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous_;
};

}  // namespace vantorell
