// Stored form of a tester's password: a salted, iterated PBKDF2-SHA256 hash. The stored
// text names the scheme and the iteration count beside salt and hash, so the count can
// grow without making older values unreadable. No password ever leaves this class.
#pragma once

#include <QString>

class PasswordHash
{
public:
    // Iterations of newly made hashes.
    static constexpr int Iterations = 120000;

    // The stored text for `password`: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64),
    // with a fresh random salt from the system generator.
    static QString make(const QString &password, int iterations = Iterations);
    // True when `stored` is a hash of our scheme (as opposed to an old plain password).
    static bool isHash(const QString &stored);
    // True when `typed` is the password behind `stored`. An empty `stored` means no
    // password is set and matches only an empty text; a malformed hash matches nothing.
    static bool matches(const QString &stored, const QString &typed);
};
