#pragma once

#include <string>

#include "support/TempFolder.h"

namespace ferro {

/// A fresh self-signed certificate for "localhost".
class TestCertificate {
public:
    TestCertificate();

    /// One PEM file with the certificate and its key.
    std::string Path() const { return mFolder / "localhost.pem"; }

private:
    TempFolder mFolder;
};

}  // namespace ferro
