// A four-track module written byte by byte: header, sample records, order
// list, patterns from byte 1148, then the samples' signed bytes.
#pragma once

#include <cstdint>
#include <vector>

struct ModuleBytes {
  // Patterns begin at byte 1148 of the file. Sample record s starts at 20 + 32 * (s - 1), the song
  // length sits at 1012, and the orders run from 1014.
  std::vector<uint8_t> header = std::vector<uint8_t>(1148, 0);
  std::vector<std::vector<uint8_t>> patterns;
  std::vector<uint8_t> sampleData;

  // Each pattern is 1024 zero bytes: 64 rows of 4 tracks of 4 bytes. The orders must end before
  // byte 1148.
  ModuleBytes(uint8_t songLength, std::vector<uint8_t> orders, int patternCount) {
    header[1012] = songLength;
    header[1013] = 127;
    for (size_t i = 0; i < orders.size(); ++i) header[1014 + i] = orders[i];
    patterns.assign(patternCount, std::vector<uint8_t>(1024, 0));
  }

  // Sample s (1..31): its record, and its data appended after the others'.
  void Sample(int s, const std::vector<int8_t>& data, uint8_t volume, uint8_t finetune = 0, uint16_t loopStartWords = 0,
              uint16_t loopLengthWords = 0) {
    uint8_t* record = &header[20 + 32 * (s - 1)];
    // Lengths are stored in words, big-endian, so a 6-byte sample records 3 and an odd last byte
    // is not counted.
    const auto words = static_cast<uint16_t>(data.size() / 2);
    record[22] = uint8_t(words >> 8), record[23] = uint8_t(words);
    record[24] = finetune;
    record[25] = volume;
    record[26] = uint8_t(loopStartWords >> 8), record[27] = uint8_t(loopStartWords);
    record[28] = uint8_t(loopLengthWords >> 8), record[29] = uint8_t(loopLengthWords);
    for (int8_t b : data) sampleData.push_back(static_cast<uint8_t>(b));
  }

  void Cell(int pattern, int row, int track, int sample, int period, int effect, int parameter) {
    // For example, row 1, track 2 is at byte (1 * 4 + 2) * 4 = 24 of the pattern.
    uint8_t* cell = &patterns[pattern][(row * 4 + track) * 4];
    // Byte 0 holds the sample's high nibble and the period's top 4 of 12 bits. Byte 2 holds the
    // sample's low nibble and the effect.
    cell[0] = uint8_t((sample & 0xF0) | ((period >> 8) & 0x0F));
    cell[1] = uint8_t(period);
    cell[2] = uint8_t(((sample & 0x0F) << 4) | (effect & 0x0F));
    cell[3] = uint8_t(parameter);
  }

  // The file is the header, then the patterns in index order, then all sample data in the order
  // the Sample calls appended it.
  std::vector<uint8_t> File() const {
    std::vector<uint8_t> file = header;
    for (const auto& pattern : patterns) file.insert(file.end(), pattern.begin(), pattern.end());
    file.insert(file.end(), sampleData.begin(), sampleData.end());
    return file;
  }
};
