// Code pages served through iconv (see nls_codec.h).
#include "platform/kernel32/nls_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform::nls {
namespace {

// Wraps iconv so that decoding a code page becomes table lookups and encoding becomes remembered
// single-character calls. Codec::get looks up the iconv name and has build probe the decoder with
// each single byte, then with each pair that starts with a lead byte. The decoder is closed after
// that, while the encoder stays open and is used only under the memo's lock. The UTF-7 functions
// stand apart: each call opens its own converter and shares no state.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

struct Name {
  UINT code_page;
  const char* iconv_name;
};
// The code pages the runtime's text encodings name, as iconv knows them.
// 10001 (Mac Japanese), 10006 (Mac Greek) and 10081 (Mac Turkish) have no
// iconv converter here and are not served.
const Name kNames[] = {
    {37, "IBM037"},       {437, "CP437"},       {708, "ASMO-708"},    {737, "CP737"},
    {775, "CP775"},       {850, "CP850"},       {851, "IBM851"},      {852, "CP852"},
    {855, "CP855"},       {857, "CP857"},       {860, "CP860"},       {861, "CP861"},
    {862, "CP862"},       {863, "CP863"},       {864, "CP864"},       {865, "CP865"},
    {866, "CP866"},       {869, "CP869"},       {874, "CP874"},       {932, "CP932"},
    {936, "CP936"},       {949, "CP949"},       {950, "CP950"},       {1250, "CP1250"},
    {1251, "CP1251"},     {1253, "CP1253"},     {1254, "CP1254"},     {1255, "CP1255"},
    {1256, "CP1256"},     {1257, "CP1257"},     {1258, "CP1258"},     {1361, "JOHAB"},
    {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10079, "MAC-IS"},
};

const char* iconv_name(UINT code_page) {
  for (const Name& n : kNames)
    if (n.code_page == code_page) return n.iconv_name;
  return nullptr;
}

// Converts in[0..n) completely, flushing any state; returns UTF-16LE units,
// or an errno value (EILSEQ, EINVAL) when iconv refuses.
int convert_all(iconv_t cd, const char* in, size_t n, std::vector<uint16_t>& units) {
  // Ample for the one- or two-byte inputs that build passes.
  char buf[32];
  char* ip = const_cast<char*>(in);
  char* op = buf;
  size_t il = n, ol = sizeof buf;
  // The descriptor is reused across probes, so state left by a failed or incomplete one must be
  // cleared first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return errno;
  // Some converters hold back a character that a following one might combine with; this call
  // writes it out.
  if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return errno;
  for (char* q = buf; q + 1 < op; q += 2)
    units.push_back(static_cast<uint16_t>(static_cast<uint8_t>(q[0]) | static_cast<uint8_t>(q[1]) << 8));
  return 0;
}

}  // namespace

// The mutex guards the encoder's conversion state as well as the map.
struct Codec::Memo {
  std::mutex mu;
  std::unordered_map<uint32_t, std::string> known;  // empty string: no bytes
};

Codec* Codec::get(UINT code_page) {
  static std::mutex mu;
  static std::map<UINT, Codec*> codecs;  // built once, kept for the process
  std::lock_guard<std::mutex> lock(mu);
  // A null entry counts as found, so a code page that failed once is not tried again. The lock is
  // held through build, so a second thread never sees a half-built codec.
  auto it = codecs.find(code_page);
  if (it != codecs.end()) return it->second;
  Codec* c = nullptr;
  if (const char* name = iconv_name(code_page)) {
    c = new Codec(code_page);
    if (!c->build(name)) {
      delete c;
      c = nullptr;
    }
  }
  codecs[code_page] = c;
  return c;
}

Codec::Codec(UINT code_page) : code_page_(code_page) {}

bool Codec::build(const char* name) {
  // Naming the byte order keeps iconv from putting a byte order mark before the units.
  iconv_t dec = iconv_open("UTF-16LE", name);
  if (dec == kNoIconv) return false;
  encoder_ = iconv_open(name, "UTF-32LE");
  if (encoder_ == kNoIconv) {
    iconv_close(dec);
    return false;
  }
  // Allocated after both failure returns, so get can simply delete a codec that failed to build.
  memo_ = new Memo;
  std::vector<uint16_t> units;
  for (int b = 0; b < 256; ++b) {
    const char in = static_cast<char>(b);
    units.clear();
    const int err = convert_all(dec, &in, 1, units);
    // A lead byte keeps this marker, and so does a byte that yields more than one unit.
    single_[b] = 0xFFFF;
    if (err == 0 && units.size() == 1) single_[b] = units[0];
    if (err == EINVAL) lead_[b] = double_byte_ = true;
  }
  if (double_byte_) {
    // No real pair collides with the marker, since two 0xFFFF units are not valid UTF-16.
    pairs_.assign(65536, 0xFFFFFFFFu);
    for (int lead = 0; lead < 256; ++lead) {
      if (!lead_[lead]) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        units.clear();
        if (convert_all(dec, in, 2, units) != 0 || units.empty() || units.size() > 2) continue;
        // The first unit sits in the low half and a second one in the high half. In 932, bytes
        // 0x82 0xA0 go to index 130 * 256 + 160 = 33440, which holds 0x3042.
        pairs_[static_cast<size_t>(lead * 256 + trail)] =
            units.size() == 1 ? units[0] : (units[0] | static_cast<uint32_t>(units[1]) << 16);
      }
    }
  }
  iconv_close(dec);
  if (code_page_ == 932) default_unicode_ = 0x30FB;  // the katakana middle dot
  return true;
}

// Needs n of at least 1, because p[0] is read unchecked. *used is set even on failure, so the
// caller can step over an undefined character.
bool Codec::decode(const uint8_t* p, size_t n, size_t* used, std::vector<uint16_t>& out) const {
  // A lead byte at the very end of the text falls through to single_, where it is undefined and
  // takes one byte.
  if (double_byte_ && lead_[p[0]] && n >= 2) {
    *used = 2;
    const uint32_t u = pairs_[static_cast<size_t>(p[0] * 256 + p[1])];
    if (u == 0xFFFFFFFFu) return false;
    out.push_back(static_cast<uint16_t>(u));
    if (u >> 16) out.push_back(static_cast<uint16_t>(u >> 16));
    return true;
  }
  *used = 1;
  if (single_[p[0]] == 0xFFFF) return false;
  out.push_back(single_[p[0]]);
  return true;
}

// Appends to out, and leaves it untouched when the result is false.
bool Codec::encode(uint32_t code_point, std::string& out) {
  std::lock_guard<std::mutex> lock(memo_->mu);
  auto it = memo_->known.find(code_point);
  if (it == memo_->known.end()) {
    char in[4];
    std::memcpy(in, &code_point, 4);
    char buf[16];
    char* ip = in;
    char* op = buf;
    size_t il = 4, ol = sizeof buf;
    auto cd = static_cast<iconv_t>(encoder_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string bytes;
    // Only -1 counts as refusal. Either call failing leaves bytes empty, and that answer is
    // remembered too.
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
        iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1))
      bytes.assign(buf, static_cast<size_t>(op - buf));
    it = memo_->known.emplace(code_point, bytes).first;
  }
  if (it->second.empty()) return false;
  out += it->second;
  return true;
}

// Returns an empty result also when iconv has no UTF-7 converter.
std::vector<uint16_t> utf7_decode(const uint8_t* p, size_t n) {
  std::vector<uint16_t> out;
  iconv_t cd = iconv_open("UTF-16LE", "UTF-7");
  if (cd == kNoIconv) return out;
  // Room for each input byte becoming one two-byte unit. Should it still fill up, E2BIG just
  // starts another pass with the buffer rewound.
  std::vector<char> buf(n * 2 + 16);
  char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
  size_t il = n;
  while (il > 0) {
    char* op = buf.data();
    size_t ol = buf.size();
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    // Units written before an error are kept, so this runs ahead of the error check.
    for (char* q = buf.data(); q + 1 < op; q += 2)
      out.push_back(static_cast<uint16_t>(static_cast<uint8_t>(q[0]) | static_cast<uint8_t>(q[1]) << 8));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back(0xFFFD);  // a bad or unfinished sequence: skip a byte
      ++ip;
      --il;
      // Drops any open base64 run, so decoding resumes in plain text after the skipped byte.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string utf7_encode(const uint16_t* p, size_t n) {
  std::string out;
  iconv_t cd = iconv_open("UTF-7", "UTF-16LE");
  if (cd == kNoIconv) return out;
  // A lone unit in base64 takes five bytes: a plus sign, three digits and a closing minus.
  std::vector<char> buf(n * 8 + 16);
  char* ip = reinterpret_cast<char*>(const_cast<uint16_t*>(p));
  size_t il = n * 2;
  char* op = buf.data();
  size_t ol = buf.size();
  while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
    if (errno == E2BIG) break;
    // A lone surrogate: Windows writes U+FFFD in its place.
    const char fffd[2] = {static_cast<char>(0xFD), static_cast<char>(0xFF)};
    char* fp = const_cast<char*>(fffd);
    size_t fl = 2;
    // The descriptor is not reset here, so the replacement joins whatever base64 run is open.
    iconv(cd, &fp, &fl, &op, &ol);
    ip += 2;
    il = il >= 2 ? il - 2 : 0;
  }
  // Writes the bits still pending in an open base64 run; without it the last character could be
  // cut short.
  iconv(cd, nullptr, nullptr, &op, &ol);
  out.assign(buf.data(), static_cast<size_t>(op - buf.data()));
  iconv_close(cd);
  return out;
}

}  // namespace platform::nls
