/*
 * Checks the content type chosen for a local file and the round trip of a path through the
 * scheme's URL.
 */
#include "framework/local_file_scheme.h"
#include "support/private_mime_database.h"

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(LocalFileScheme, ServesPagesAsShiftJisAndResourcesByTheirType)
{
    const PrivateMimeDatabase mimeDatabase;
    ASSERT_TRUE(mimeDatabase.IsReady());
    const char* const cases[][2] = {
        {"/d/tintwr.tmp", "text/html;charset=Shift_JIS"},
        {"/d/page.html", "text/html;charset=Shift_JIS"},
        {"/d/noextension", "text/html;charset=Shift_JIS"},
        {"/d/notes.txt", "text/plain;charset=Shift_JIS"},
        {"/d/picture.png", "image/png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentTypeForFile(c[0]).toStdString(), c[1]) << c[0];

    // A raw #, ? or % would be read as URL syntax, so the path comes back whole only if these are
    // escaped on the way.
    const QString odd = QString::fromUtf8("/d/a #?%b/漢.tmp");
    EXPECT_EQ(LocalPathOfSchemeUrl(LocalFileSchemeUrl(odd)), odd);
    EXPECT_TRUE(LocalPathOfSchemeUrl(QUrl::fromLocalFile(odd)).isEmpty());
}

} // namespace
