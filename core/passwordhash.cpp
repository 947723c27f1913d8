// PasswordHash: PBKDF2-SHA256 through QPasswordDigestor, salts from the system generator.
#include "passwordhash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// The first of the four '$'-separated fields. isHash tests for it with the '$' appended, and
// matches rejects any other scheme name.
const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// The upper bound on the count that matches accepts from a stored text, so a stored value cannot
// ask for an arbitrarily long derivation.
constexpr int MaxIterations = 10'000'000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              HashBytes);
}

QByteArray randomSalt()
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // fillRange writes whole 32-bit words, so 16 bytes are filled as 4 words. SaltBytes must stay
    // a multiple of 4, or the tail bytes are left unfilled.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / int(sizeof(quint32)));
    return salt;
}

// Constant-time comparison, so the time taken tells nothing about how much matched.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects every differing bit across the whole length without stopping early. Only a length
    // mismatch returns sooner.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString PasswordHash::make(const QString &password, int iterations)
{
    const QByteArray salt = randomSalt();
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, iterations).toBase64())}
        .join(u'$');
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(Scheme + u'$');
}

bool PasswordHash::matches(const QString &stored, const QString &typed)
{
    // With no stored password, only an empty typed text is accepted.
    if (stored.isEmpty())
        return typed.isEmpty();
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    // A salt that decodes to nothing, or a hash that is not exactly 32 bytes, marks a malformed
    // entry, which matches nothing.
    if (salt.isEmpty() || hash.size() != HashBytes)
        return false;
    return sameBytes(derive(typed, salt, iterations), hash);
}
