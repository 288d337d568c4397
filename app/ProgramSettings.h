#pragma once
#include <QString>

// Settings that the 3188-byte settings record has no room for: the maker's web
// locations and contacts and the update key. They live in a small INI file of
// their own, "MORVAN_KXR.ini", beside the settings file; a missing key reads as
// its default.
namespace ProgramSettings {

QString FilePath();

// The maker's home page (http or https).
QString HomePage();
// Web folder under which the version text and the setup program lie.
QString UpdateLocation();
QString SupportEmail();
QString SupportPhone();
// The remote-support program; a relative path is taken in the program's folder.
QString RemoteSupportProgram();
// PEM public key that a downloaded setup program's detached signature must verify with.
QString UpdatePublicKey();

// Reads one key (with its default), and stores one.
QString Value(const QString& key, const QString& defaultValue);
void SetValue(const QString& key, const QString& value);

} // namespace ProgramSettings
