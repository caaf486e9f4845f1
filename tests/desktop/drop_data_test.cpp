// What a drop from a file manager or a browser hands the Qt window: only local files count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "runtime/qt/state.h"

namespace {

using ::testing::ElementsAre;

TEST(DropData, TakesLocalFilesInOrderAndLeavesOtherAddressesOut) {
  QMimeData dropped;
  dropped.setUrls({QUrl("https://example.org/picture.png"),
                   QUrl::fromLocalFile("/srv/pictures/图片 1.png"), QUrl("sftp://host/a.png"),
                   QUrl::fromLocalFile("/srv/pictures/folder")});
  EXPECT_THAT(rt::qtbackend::LocalPaths(&dropped),
              ElementsAre("/srv/pictures/图片 1.png", "/srv/pictures/folder"));

  QMimeData remoteOnly;
  remoteOnly.setUrls({QUrl("https://example.org/picture.png")});
  EXPECT_TRUE(rt::qtbackend::LocalPaths(&remoteOnly).empty());
  EXPECT_TRUE(rt::qtbackend::LocalPaths(nullptr).empty());
}

}  // namespace
