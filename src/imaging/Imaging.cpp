#include "imaging/Imaging.h"

#include "project/Errors.h"

#include <vips/vips8>

#include <vips/vector.h> // after the library's main header, which it needs

#include <glib.h>

#include <mutex>

namespace {

// The library's warnings ("error in tile", a decoder's complaint about a
// damaged strip) are no news for the user: a picture that cannot be made
// fails its job, which names the file and the cause once. Printed as they
// come, they would bury that message in raw text.
void DropLibraryMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

} // namespace

void InitImaging()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("lumafold") != 0)
            throw EError(
                QStringLiteral("Cannot start the image library: %1").arg(QString::fromUtf8(vips_error_buffer())));
        // Documents and vector files are no photographs; their loaders run
        // large third-party parsers we do not want near user files.
        vips_operation_block_set("VipsForeignLoadPdf", TRUE);
        vips_operation_block_set("VipsForeignLoadSvg", TRUE);
        // Every job reads its files once; a cache of finished operations
        // would only hold memory and could hand back a file that changed.
        vips_cache_set_max(0);
        // Builds run about one job per core on a pool of their own, so each job's
        // pipeline runs on one thread; set here once, as the library keeps
        // it for the whole process.
        vips_concurrency_set(1);
        // The library's run-time compiled vector code (liborc) frees its
        // code without a lock: with several jobs at once a build crashed now
        // and then while an operation was being freed. The plain code paths
        // are a little slower and always safe.
        vips_vector_set_enabled(FALSE);
        g_log_set_handler(
            "VIPS", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
            DropLibraryMessage, nullptr);
    });
}
