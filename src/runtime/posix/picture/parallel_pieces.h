// One picture's encoding split into pieces that do not depend on one another (deflate blocks,
// TIFF strips), made on the calling thread and on cores other conversions lend
// (runtime/spare_cores.h), and put into the file in order on the calling thread. How a picture
// is split is up to the encoder and must not depend on how many cores help, so that the file is
// the same however many there were.
#pragma once

#include <cstddef>
#include <functional>

namespace rt::picture {

// Makes piece `index` ahead of time on any thread, touching nothing but its own result. False
// when it could not (no memory): the calling thread then makes that piece itself.
using MakePiece = std::function<bool(std::size_t index)>;

// Puts piece `index` into the file, on the calling thread, in order 0, 1, 2, ... `made` tells
// whether MakePiece made it already; if not, TakePiece makes it itself. False ends the encoding.
using TakePiece = std::function<bool(std::size_t index, bool made)>;

// Goes through `count` pieces. Helper threads start only on borrowed cores, at most one for
// each piece after the first, and give their core back as soon as no piece is left to start; a
// helper that cannot be started is done without. With no core to borrow every piece is taken
// unmade, so the calling thread works alone, as it would without this. Returns false as soon as
// TakePiece does; nothing it throws is let out.
bool TakePiecesInOrder(std::size_t count, const MakePiece& make, const TakePiece& take);

}  // namespace rt::picture
