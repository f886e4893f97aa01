// The bounded reader takes a file of at most its limit and refuses one byte more.

#include <gtest/gtest.h>

#include <string>

#include "files/safeFile.h"
#include "files/tempDir.h"

namespace pekorina {
namespace {

TEST(BoundedReader, TakesAFileOfAtMostTheLimit) {
    test::TempDir d;
    struct Case {
        std::size_t limit;  // 0: the game's, 64 KiB
        std::size_t size;
        bool ok;
    };
    // The game's limit, and one that is no multiple of the reader's chunks.
    const Case cases[] = {
        {0, 0, true},     {0, 64 * 1024, true}, {0, 64 * 1024 + 1, false},
        {100, 100, true}, {100, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        d.put("f", std::string(c.size, 'x'));
        std::string out = "before";
        const FileResult r = c.limit == 0 ? readBoundedFile(d.file("f"), out)
                                          : readBoundedFile(d.file("f"), out, c.limit);
        EXPECT_EQ(r.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(out.size(), c.size);
        } else {
            EXPECT_EQ(r.kind, FileResult::Kind::tooLarge);
            EXPECT_EQ(out, "before");
        }
    }
}

}  // namespace
}  // namespace pekorina
