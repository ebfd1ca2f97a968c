/*
 * Decodes a PNG held in memory into 8-bit RGBA pixels through the Windows Imaging Component. The
 * header is checked first and fixes the picture's size; then a chain of COM objects leads from
 * factory to stream, decoder and frame. The frame's pixel format decides whether samples are
 * reduced here or converted by the component. A failing COM call ends the decoding with
 * EInvalidGraphic.
 */
#include "platform/win32/WicPng.h"

#include "platform/win32/WinApi.h"
// After windows.h, whose types it uses.
#include <wincodec.h>

#include <string>
#include <vector>

#include "platform/formats/PngChunks.h"
#include "platform/win32/Handles.h"

namespace {

// A COM interface pointer, released with its owner.
template <typename T>
class TComPtr {
 public:
  TComPtr() = default;
  ~TComPtr() {
    if (FPointer) FPointer->Release();
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  T* operator->() const { return FPointer; }
  T* Get() const { return FPointer; }
  // For calls that hand back an interface. The pointer must still be empty, because one already
  // held would be overwritten without being released.
  T** Out() { return &FPointer; }

 private:
  T* FPointer = nullptr;
};

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    // Eight hexadecimal digits and the closing zero need 9 of the 16 characters.
    char code[16];
    wsprintfA(code, "%08lX", static_cast<unsigned long>(result));
    throw EInvalidGraphic(std::string("invalid PNG: ") + what + " failed (" + code + ")");
  }
}

bool IsSixteenBit(const WICPixelFormatGUID& format) {
  return IsEqualGUID(format, GUID_WICPixelFormat16bppGray) ||
         IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ||
         IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA);
}

// The frame's own 16-bit samples, red, green, blue and alpha, little-endian
// as the codec gives them.
void ReadSixteenBit(IWICBitmapSource& frame, const WICPixelFormatGUID& format, TRgbaImage& image) {
  // Four channels is simply what remains, so the format must have passed IsSixteenBit before.
  const int channels = IsEqualGUID(format, GUID_WICPixelFormat16bppGray)  ? 1
                       : IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ? 3
                                                                          : 4;
  // Bytes in a row at two per sample, without padding: 100 pixels of RGB take 100 * 3 * 2 = 600.
  const UINT stride = static_cast<UINT>(image.Width) * channels * 2;
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(image.Width) * image.Height *
                                     channels);
  Check(frame.CopyPixels(nullptr, stride, static_cast<UINT>(samples.size() * 2),
                         reinterpret_cast<BYTE*>(samples.data())),
        "reading the pixels");
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const std::uint16_t* s = samples.data() + i * channels;
    const unsigned r = Sample16To8(s[0]);
    // Grey has a single sample per pixel, which serves for all three colours; s[1] would already
    // belong to the next pixel, or lie past the end for the last one.
    const unsigned g = channels == 1 ? r : Sample16To8(s[1]);
    const unsigned b = channels == 1 ? r : Sample16To8(s[2]);
    const unsigned a = channels == 4 ? Sample16To8(s[3]) : 255;
    image.Pixels[i] = RgbaOf(r, g, b, a);
  }
}

void ReadEightBit(IWICImagingFactory& factory, IWICBitmapSource& frame, TRgbaImage& image) {
  TComPtr<IWICFormatConverter> converter;
  Check(factory.CreateFormatConverter(converter.Out()), "making a converter");
  // The converter brings whatever layout the frame has, palettes included, to four bytes a pixel,
  // so one loop handles them all.
  Check(converter->Initialize(&frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        "converting the pixels");
  std::vector<BYTE> bgra(image.Pixels.size() * 4);
  Check(converter->CopyPixels(nullptr, static_cast<UINT>(image.Width) * 4,
                              static_cast<UINT>(bgra.size()), bgra.data()),
        "reading the pixels");
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const BYTE* p = bgra.data() + i * 4;
    // The bytes lie as blue, green, red, alpha, so red is taken from p[2] and blue from p[0].
    image.Pixels[i] = RgbaOf(p[2], p[1], p[0], p[3]);
  }
}

}  // namespace

TRgbaImage DecodePngWithWic(std::span<const std::uint8_t> bytes, int maxSide) {
  const TPngHeader header = CheckPngFile(bytes, maxSide);
  TRgbaImage image{header.Width, header.Height, {}};
  // A picture too large for maxSide is returned with its width and height but no pixels, before
  // COM is started.
  if (!header.FitsIn(maxSide)) return image;
  // Declared ahead of the interface pointers so that it is destroyed after them: they must be
  // released while COM is still initialized on this thread.
  const TComScope com;
  TComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())),
        "starting the imaging component");
  TComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Out()), "making a stream");
  // The stream reads from the caller's memory and makes no copy, so bytes must stay valid until
  // decoding ends. The cast only satisfies the parameter's type.
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                     static_cast<DWORD>(bytes.size())),
        "reading the file");
  TComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.Out()),
        "making the PNG decoder");
  Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand), "reading the header");
  TComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()), "reading the picture");
  UINT width = 0, height = 0;
  Check(frame->GetSize(&width, &height), "reading the size");
  // The buffers and strides are worked out from the header's size, so a frame of another size
  // would not match them.
  if (width != static_cast<UINT>(image.Width) || height != static_cast<UINT>(image.Height))
    throw EInvalidGraphic("invalid PNG: the imaging component reads another size");
  // Must come before either reader, since both take their pixel count from Pixels.size().
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  WICPixelFormatGUID format{};
  Check(frame->GetPixelFormat(&format), "reading the pixel format");
  if (IsSixteenBit(format))
    ReadSixteenBit(*frame.Get(), format, image);
  else
    ReadEightBit(*factory.Get(), *frame.Get(), image);
  return image;
}
