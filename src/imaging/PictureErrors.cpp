/*
 * Turns whatever an operation on a picture threw into one message: our own errors keep their text,
 * and every other exception becomes what, ": " and a cause.
 */
#include "imaging/PictureErrors.h"

#include "imaging/PictureSource.h"
#include "project/Errors.h"

#include <new>
#include <vips/vips8>

QString PictureErrorText(const QString &what, const std::exception_ptr &error)
{
    QString cause;
    try {
        std::rethrow_exception(error);
    } catch (const EError &e) {
        // Cleared on this early return too, so that no stale complaint reaches the next picture.
        vips_error_clear();
        return e.Message();
    } catch (const vips::VError &e) {
        cause = DecodeFailureCause(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc &) {
        cause = QStringLiteral("not enough memory");
    } catch (const std::exception &e) {
        cause = QString::fromUtf8(e.what()).trimmed();
        cause.replace(u'\n', QStringLiteral("; "));
    } catch (...) {
    }
    vips_error_clear();
    // An unknown exception, or one with an empty text, ends here.
    if (cause.isEmpty())
        cause = QStringLiteral("the image library failed");
    return what + QStringLiteral(": ") + cause;
}
