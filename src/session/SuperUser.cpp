/*
 * Makes and checks salted PBKDF2 password hashes for the super-user login. hashPassword() joins
 * scheme, iterations, salt and key with colons; verify() splits them again, derives a key from the
 * offered password with the stored salt and iterations, and compares it with the stored key.
 */
#include "SuperUser.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// A stored hash weaker than these is refused: a short key matches wrong passwords by
// chance, few iterations make guessing cheap.
constexpr int Iterations = 120000;
constexpr int KeyLength = 32;
// Keep this a multiple of 4: hashPassword() fills the salt in 32-bit words, 16 / 4 = 4 of them.
constexpr int SaltLength = 16;
const QString Scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, qsizetype length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, static_cast<quint64>(length));
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all byte pairs without an early exit, so the time taken does
    // not show where the first difference lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

bool SuperUser::matches(const QString &name, const QString &password) const
{
    return isConfigured() && name == name_ && verify(password, passwordHash_);
}

QString SuperUser::hashPassword(const QString &password)
{
    QByteArray salt(SaltLength, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, Iterations, KeyLength).toBase64())}
        .join(u':');
}

bool SuperUser::verify(const QString &password, const QString &hash)
{
    // Base64 contains no colon, so a value hashPassword() wrote splits into exactly four parts.
    const QStringList parts = hash.trimmed().split(u':');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Raising Iterations therefore stops hashes stored with a lower count from matching.
    if (!ok || iterations < Iterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.size() < SaltLength || key.size() < KeyLength)
        return false;
    return equalInConstantTime(derive(password, salt, iterations, key.size()), key);
}
