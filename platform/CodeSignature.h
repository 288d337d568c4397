#pragma once
#include <QByteArray>
#include <QString>

// Checks a detached signature (RSA or EC, over SHA-256) of a file's bytes with a
// PEM public key. False, with the reason, for a bad key, a bad signature or an
// unreadable file.
bool VerifyDetachedSignature(const QByteArray& content, const QByteArray& signature, const QString& publicKeyPem,
                             QString* why = nullptr);
