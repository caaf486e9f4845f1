// A new file written on a thread of its own while the caller keeps answering: the desktop run's
// thread is the window's, and a large picture may take a second to reach a slow disk.
#pragma once

#include <functional>
#include <string>

#include "runtime/bytes.h"
#include "runtime/files.h"

// rt::WriteNewFile(name, bytes) on another thread; `step` runs every few milliseconds until it is
// done. When no thread can be started, the write happens on the calling thread.
rt::NewFileResult WriteNewFileWhileWaiting(const std::string& name, const rt::Bytes& bytes,
                                           const std::function<void()>& step);
