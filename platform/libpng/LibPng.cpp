#include "platform/libpng/LibPng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Graphics.h"
#include "platform/formats/PngChunks.h"

namespace {

struct TReadState {
  std::span<const std::uint8_t> Bytes;
  std::size_t At = 0;
  char Error[200] = {};
};

TReadState& StateOf(png_structp png) { return *static_cast<TReadState*>(png_get_io_ptr(png)); }

void ReadBytes(png_structp png, png_bytep to, png_size_t count) {
  TReadState& state = StateOf(png);
  // At never passes the end, so the subtraction cannot wrap: with 100 bytes and At at 90, a
  // request for 20 exceeds the 10 left. png_error does not return.
  if (count > state.Bytes.size() - state.At) png_error(png, "the file ends early");
  std::memcpy(to, state.Bytes.data() + state.At, count);
  state.At += count;
}

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<TReadState*>(png_get_error_ptr(png));
  // The buffer starts zeroed and its last byte is never written, so a long message is cut but
  // still terminated.
  std::strncpy(state->Error, message, sizeof(state->Error) - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Owns libpng's two structures.
class TPngReader {
 public:
  explicit TPngReader(TReadState& state)
      : FPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning)),
        FInfo(FPng ? png_create_info_struct(FPng) : nullptr) {}
  ~TPngReader() { png_destroy_read_struct(&FPng, FInfo ? &FInfo : nullptr, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;
  png_structp Png() const { return FPng; }
  png_infop Info() const { return FInfo; }

 private:
  png_structp FPng;
  png_infop FInfo;
};

// Every kind of PNG as red, green, blue and alpha, at the file's depth of 8
// or 16 bits.
void AskForRgba(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // Adds an opaque alpha where the file has none; 0xFFFF is full at either depth.
  png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Has to follow the requests above, so that the row size and depth asked for later describe the
  // converted rows.
  png_read_update_info(png, info);
}

TRgba PixelAt(const png_byte* p, bool sixteen) {
  if (!sixteen) return RgbaOf(p[0], p[1], p[2], p[3]);
  // PNG stores the high byte first: 0x12, 0x34 is 0x1234.
  const auto sample = [p](int i) { return Sample16To8(p[2 * i] << 8 | p[2 * i + 1]); };
  return RgbaOf(sample(0), sample(1), sample(2), sample(3));
}

// What libpng reads of a file that has passed CheckPngFile: the chunks that
// make the pixels, IHDR, PLTE, tRNS and IDAT, and nothing else, so that no
// other chunk is parsed or held in memory; and what libpng would take for a
// mere slip (a benign error) is a fault.
void ReadOnlyThePixels(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_benign_errors(png, 0);
  png_set_user_limits(png, TBitmap::MaxSide, TBitmap::MaxSide);
}

// Reads into image; false, with the reason in state.Error, when libpng
// finds the file bad. Only plain values live in this frame, which libpng
// leaves with longjmp.
bool Read(TPngReader& reader, TRgbaImage& image, std::vector<png_byte>& rows,
          std::vector<png_bytep>& rowStarts) {
  png_structp png = reader.Png();
  png_infop info = reader.Info();
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, png_get_error_ptr(png), ReadBytes);
  ReadOnlyThePixels(png);
  png_read_info(png, info);
  AskForRgba(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  rows.resize(stride * static_cast<std::size_t>(image.Height));
  rowStarts.resize(static_cast<std::size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) rowStarts[y] = rows.data() + stride * y;
  png_read_image(png, rowStarts.data());
  png_read_end(png, nullptr);
  const bool sixteen = png_get_bit_depth(png, info) == 16;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.Pixels[static_cast<std::size_t>(y) * image.Width + x] =
          PixelAt(rowStarts[y] + static_cast<std::size_t>(x) * (sixteen ? 8 : 4), sixteen);
  return true;
}

}  // namespace

TRgbaImage DecodePngWithLibpng(std::span<const std::uint8_t> bytes, int maxSide) {
  const TPngHeader header = CheckPngFile(bytes, maxSide);
  TRgbaImage image{header.Width, header.Height, {}};
  if (!header.FitsIn(maxSide)) return image;
  TReadState state{bytes};
  TPngReader reader(state);
  if (!reader.Info()) throw EOutOfResources("no memory to read a PNG file");
  std::vector<png_byte> rows;
  std::vector<png_bytep> rowStarts;
  if (!Read(reader, image, rows, rowStarts))
    throw EInvalidGraphic(std::string("invalid PNG: ") + state.Error);
  return image;
}
