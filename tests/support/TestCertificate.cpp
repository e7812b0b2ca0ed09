/*
 * Builds a P-256 key and a certificate signed with it, and writes both to one PEM file, which
 * TcpPeer::AcceptTls loads as chain and key.
 */
#include "support/TestCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

namespace ferro {

TestCertificate::TestCertificate() {
    constexpr long kOneHour = 3600;
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* certificate = X509_new();
    // Valid from an hour ago to an hour ahead, counted from the present.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -kOneHour);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kOneHour);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const uint8_t*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key);
    // Signed last, because the signature covers all the fields set above.
    X509_sign(certificate, key, EVP_sha256());

    BIO* file = BIO_new_file(Path().c_str(), "w");
    PEM_write_bio_X509(file, certificate);
    PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(file);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

}  // namespace ferro
