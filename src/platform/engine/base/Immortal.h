#pragma once

namespace ferro {

/// The one `T` of the process, made on first use and never destroyed, so that it can still be reached while static
/// objects are torn down. What must be closed at quit listens to Application::Stopped.
template <class T>
T& Immortal() {
    static T& instance = *new T();
    return instance;
}

}  // namespace ferro
