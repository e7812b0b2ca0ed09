#pragma once

#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "support/TempFolder.h"

namespace ferro {

/// An empty package and an empty writable area, with the client's paths and log set up on them as at boot.
struct ClientFolders {
    ClientFolders() {
        Application::Options.packagePath = package.Path();
        Application::Options.writablePath = writable.Path();
        WebGL_Confing::Init();
    }

    TempFolder package;
    TempFolder writable;
};

}  // namespace ferro
