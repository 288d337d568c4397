/*
 * Verifies a detached signature with OpenSSL. The PEM text is read into a public key through a
 * memory BIO, and then a SHA-256 digest-verify context checks the signature over the content in a
 * single call. Each OpenSSL object is held by a unique_ptr with its matching free function, so
 * every early return releases whatever was already made.
 */
#include "platform/NetImplementation.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
} // namespace

namespace net {

bool VerifyDetachedSignature(const QByteArray& content, const QByteArray& signature, const QString& publicKeyPem,
                             QString* why)
{
    // Each failure stores its reason only when the caller passed a place for it, and always yields
    // false.
    auto fail = [why](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    // A blank or whitespace-only key fails before OpenSSL is touched.
    if (publicKeyPem.trimmed().isEmpty())
        return fail("no update key is set");
    const QByteArray pem = publicKeyPem.toLatin1();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return fail("out of memory");
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return fail("the update key is not a valid public key");
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return fail("the signature check could not start");
    const int result =
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                         reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()));
    // EVP_DigestVerify returns 1 only for a match; zero and negative (error) results both count as
    // a mismatch.
    if (result != 1)
        return fail("the signature does not match");
    return true;
}

} // namespace net
