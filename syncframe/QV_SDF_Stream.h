#pragma once
// Memory buffers with little-endian binary readers and writers, text line readers and writers,
// and the text-file loader. Readers are bounded: a read past the end yields zero or empty and
// marks the reader failed, it never reads outside the buffer.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QV_Object;

class QV_MemStream {
 public:
  std::vector<uint8_t> data;
  size_t pos = 0;

  size_t Length() const { return data.size(); }
  void Write(const uint8_t* p, size_t n);
  // Copies at most n bytes from the position on; returns how many.
  size_t Read(uint8_t* out, size_t n);
  size_t Remaining() const { return pos < data.size() ? data.size() - pos : 0; }
  void SetLength(size_t n) {
    data.resize(n);
    if (pos > n) pos = n;
  }
};

class QV_SDF_BinaryReader {
 public:
  QV_MemStream* br = nullptr;

  void Alloc(QV_MemStream* stream) {
    br = stream;
    failed_ = false;
  }
  void Release() { br = nullptr; }

  // One UTF-8 character's code, -1 at the end of the stream (or on a broken sequence).
  int32_t Read();
  int16_t Read_Int16() { return ReadInt16(); }
  std::string Read_Str() { return ReadString(); }

  int32_t ReadInt32();
  int16_t ReadInt16();
  int64_t ReadInt64();
  uint8_t ReadByte();
  bool ReadBoolean();
  // Length-prefixed UTF-8 (7-bit groups, lowest first); a length beyond the remaining bytes fails.
  std::string ReadString();
  std::vector<uint8_t> ReadBytes(size_t n);

  // True once any read ran past the end or met a malformed length.
  bool Failed() const { return failed_; }
  // Marks the data as malformed (a count that cannot fit in what is left, an unknown class).
  void Fail() { failed_ = true; }
  size_t Remaining() const { return br ? br->Remaining() : 0; }

 private:
  bool Take(uint8_t* out, size_t n);
  bool failed_ = false;
};

class QV_SDF_BinaryWriter {
 public:
  QV_MemStream* bw = nullptr;

  void Alloc(QV_MemStream* stream) { bw = stream; }
  void Release() { bw = nullptr; }

  void Write(int32_t v);
  void Write(int16_t v);
  void Write(int64_t v);
  void Write(uint8_t v);
  void Write(bool v);
  void Write(const std::string& s);
  void Write(const char* s) { Write(std::string(s)); }
  void WriteBytes(const uint8_t* p, size_t n);
};

class QV_SDF_Buffer {
 public:
  std::unique_ptr<QV_MemStream> ms;
  std::unique_ptr<QV_SDF_BinaryReader> qv_br;
  std::unique_ptr<QV_SDF_BinaryWriter> qv_bw;

  void AllocBuffer();
  // Position 0; writing overwrites and leaves bytes after the written end in place.
  QV_SDF_BinaryWriter* Start_Writer();
  QV_SDF_BinaryReader* Start_Reader();
  std::vector<uint8_t> Read_AllBytes();
  void CloseReaderWriter();
  void CloseBuffer();
  // Replaces the whole content (received bytes to be read).
  void Load_Bytes(const uint8_t* p, size_t n);
};

// Lines of text out.
class QV_TextWriter {
 public:
  virtual ~QV_TextWriter() = default;
  virtual void WriteLine(std::string_view line) = 0;
};

// Lines of text in; nothing at the end.
class QV_TextReader {
 public:
  virtual ~QV_TextReader() = default;
  virtual std::optional<std::string> ReadLine() = 0;
};

class QV_StringTextWriter : public QV_TextWriter {
 public:
  void WriteLine(std::string_view line) override {
    text_.append(line);
    text_.push_back('\n');
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class QV_StringTextReader : public QV_TextReader {
 public:
  explicit QV_StringTextReader(std::string text) : text_(std::move(text)) {}
  std::optional<std::string> ReadLine() override;

 private:
  std::string text_;
  size_t pos_ = 0;
};

// Appends (or creates anew) and flushes every line at once.
class QV_FileTextWriter : public QV_TextWriter {
 public:
  QV_FileTextWriter(const std::string& path, bool append);
  bool Good() const { return out_.good(); }
  void WriteLine(std::string_view line) override;

 private:
  std::ofstream out_;
};

class QV_FileTextReader : public QV_TextReader {
 public:
  static constexpr size_t kMaxLine = 16u << 20;
  explicit QV_FileTextReader(const std::string& path);
  bool Good() const { return in_.is_open(); }
  // A line longer than kMaxLine ends the reading with an error line.
  std::optional<std::string> ReadLine() override;

 private:
  std::ifstream in_;
  bool done_ = false;
};

// Text-file loader; the base loads nothing, the engine-side one reads the app package.
class QV_SDF_File {
 public:
  virtual ~QV_SDF_File() = default;
  virtual std::string LoadTextFile(const std::string& path, QV_Object* arg) {
    (void)path;
    (void)arg;
    return {};
  }
};
