// The reader of BMP files for bitmap watermarks: a whole file in memory
// becomes one packed bitmap (40-byte info header, colour table, pixels),
// run-length compressed pixels decoded to plain rows.
//
// The bytes come from whatever file the user names, so every size is checked
// before it is used and every count is taken in 64-bit arithmetic.
#pragma once

#include "core/types.h"

#include <cstddef>

#define BMP_FILE_HEADER_BYTES 14
#define BMP_INFO_HEADER_BYTES 40
#define BMP_SIGNATURE 0x4D42  // "BM"

// biCompression values read.
#define BMP_COMPRESSION_RGB 0
#define BMP_COMPRESSION_RLE8 1
#define BMP_COMPRESSION_RLE4 2

// Run-length escapes (first byte 0, second byte one of these or a literal count).
#define BMP_RLE_LINE_END 0
#define BMP_RLE_BITMAP_END 1
#define BMP_RLE_DELTA 2

// A watermark is a logo or a stamp. Larger files are refused before they are
// read whole; decoded pixels past the second cap are refused before the
// block is taken (a run-length file of a few bytes may declare any size).
// (The fuzz build lowers the second cap so that each input stays cheap.)
#define BMP_MAX_FILE_BYTES (32u * 1024u * 1024u)
#ifndef BMP_MAX_PIXEL_BYTES
#define BMP_MAX_PIXEL_BYTES (64u * 1024u * 1024u)
#endif
// The colour table of the depths read has at most 256 entries.
#define BMP_MAX_COLORS 256u

// The 40-byte info header, as stored (little-endian) at offset 14 of the
// file and at offset 0 of the packed bitmap.
struct BmpInfoHeader {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
CHECK_OFFSET(BmpInfoHeader, biSize, 0);
CHECK_OFFSET(BmpInfoHeader, biWidth, 4);
CHECK_OFFSET(BmpInfoHeader, biHeight, 8);
CHECK_OFFSET(BmpInfoHeader, biPlanes, 12);
CHECK_OFFSET(BmpInfoHeader, biBitCount, 14);
CHECK_OFFSET(BmpInfoHeader, biCompression, 16);
CHECK_OFFSET(BmpInfoHeader, biSizeImage, 20);
CHECK_OFFSET(BmpInfoHeader, biXPelsPerMeter, 24);
CHECK_OFFSET(BmpInfoHeader, biYPelsPerMeter, 28);
CHECK_OFFSET(BmpInfoHeader, biClrUsed, 32);
CHECK_OFFSET(BmpInfoHeader, biClrImportant, 36);
CHECK_SIZE(BmpInfoHeader, BMP_INFO_HEADER_BYTES);

// Checks the bytes of a whole BMP file and gives in *pcbDib the size of the
// packed bitmap they make. Read: 1, 4, 8 and 24 bits per pixel uncompressed,
// 8 bits RLE8, 4 bits RLE4; bottom-up rows (positive height), positive width,
// a 40-byte info header, at most 256 colour-table entries. FALSE for anything
// else or anything damaged.
BOOL MeasureBitmapFile(const BYTE* pFile, size_t cbFile, size_t* pcbDib);

// Writes the packed bitmap of the file into pDib (cbDib bytes, at least the
// measured size) and its colour-table entry count into *pcColors. FALSE when
// the file is refused (run-length data is only checked here); pDib then holds
// nothing usable and *pcColors is untouched.
BOOL DecodeBitmapFile(const BYTE* pFile, size_t cbFile, BYTE* pDib, size_t cbDib, DWORD* pcColors);

#ifdef _WIN32
struct PrinterContext;

// What became of a load without its message box.
enum BitmapLoadResult {
    BITMAP_LOADED = 0,
    BITMAP_NOT_OPENED = 1,  // the slot is left as it was
    BITMAP_NOT_READ = 2,    // the slot was emptied: the file opened but is unreadable or damaged
};

// Reads the file (opened with no sharing, read in pieces of at most 32767
// bytes) into a new movable global block in *phDib and the colour count in
// *pcColors. Once the file has opened, the earlier block in *phDib is freed
// and the slot emptied, whatever follows.
BitmapLoadResult ReadBitmapFile(const char* pszPath, HGLOBAL* phDib, DWORD* pcColors);

// ReadBitmapFile, and on failure the message box "Cannot load Bitmap file"
// owned by hOwner (the window that asked, so that the box comes above it),
// or by the context's owner window without one. TRUE when a bitmap was read.
BOOL LoadBitmapFile(HWND hOwner, const char* pszPath, HGLOBAL* phDib, DWORD* pcColors, PrinterContext* pContext);
#endif
