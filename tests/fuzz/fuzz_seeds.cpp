// dovrak-fuzz-seeds OUT [REPRO]: writes the seed corpus of every fuzz target
// into OUT/<target>/, made by the data writers of tools/: the sample data set
// (its files sorted to the targets that read them) and small inputs of each
// storage kind. REPRO, when given, is a folder of inputs that once broke a
// reader, one subfolder per reader; they become seeds too, in the target's
// input form.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../../tools/formats/bse_writer.h"
#include "../../tools/formats/font_writers.h"
#include "../../tools/formats/image_writers.h"
#include "../../tools/formats/message_table_writer.h"
#include "../../tools/formats/pack_writer.h"
#include "../../tools/sample/sample_data.h"
#include "../../tools/formats/source_model_writers.h"
#include "../../tools/formats/sound_writers.h"
#include "../../tools/formats/sprite_writers.h"
#include "../../tools/formats/video_writers.h"
#include "mission/mission_loading.h"
#include "net/lz.h"
#include "net/net_wire.h"
#include "render/view_transform.h"
#include "shell/game_options.h"
#include "shell/save_games.h"
#include "shell/shell_globals.h"
#include "shell/settings.h"
#include "../../src/world/orders/queued_commands.h"
#include "../../src/world/orders/queued_commands_chunk.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The separator between the files of one input (as fuzz_support.h has it).
const std::string kPart = "@@FUZZ@@";

// Set once in main before the first Seed call. Besides the target folders it briefly holds the
// temporary video, pack and sample data.
fs::path gOut;
// Counts calls of Seed, not files: a seed with the same target and name as an earlier one replaces
// it and is still counted.
int gWritten = 0;

// A file that cannot be opened gives an empty vector and no error, so a missing partner file turns
// into an empty part of the seed.
Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The separator goes only between parts, so a single part comes out unchanged. An empty part keeps
// its place: a file and a missing partner give the file's bytes followed by a bare separator.
Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.insert(out.end(), kPart.begin(), kPart.end());
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

// A named extra file of an input: "@@FUZZ@@<relative path>\n<bytes>".
Bytes Named(const std::string& name, const Bytes& bytes) {
  // No separator is added here, Join puts it in front. The newline ends the name, because
  // WriteNamedFuzzPart cuts at the first one it finds.
  Bytes out = Text(name + "\n");
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Makes the target's folder on first use and truncates an existing seed, so running the tool again
// leaves no old tail behind a shorter seed.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(gOut / target);
  std::ofstream out(gOut / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++gWritten;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
  // negative, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The files of the sample data set, by what reads them (the pack itself is
// too big for a seed; a small one is made below).
void SortSampleData(const fs::path& root) {
  // Keys must be in lower case, since the extension is lowered before the lookup. Files with an
  // extension not listed here are passed over.
  const std::map<std::string, std::string> byExtension = {
      {".tga", "fuzz_targa"},         {".tgc", "fuzz_targa"},        {".spt", "fuzz_sprite"},
      {".s16", "fuzz_sprite"},        {".vag", "fuzz_zeru"},         {".wav", "fuzz_wav"},
      {".oct", "fuzz_sector_file"},   {".ovl", "fuzz_overlay_file"}, {".lod", "fuzz_lodgment_file"},
      {".trg", "fuzz_trigger_file"},  {".tun", "fuzz_tuning_file"},  {".kws", "fuzz_vada"},
      {".mis", "fuzz_mission_file"},  {".bse", "fuzz_bse"},         {".swt", "fuzz_page"},
      {".ase", "fuzz_ase"},           {".kmd", "fuzz_kmd"},          {".res", "fuzz_global_resource_file"},
      {".lst", "fuzz_sound_list"},    {".sct", "fuzz_particle_scripts"},
  };
  // Counted per target, not per extension, so .tga and .tgc share one quota. A new key starts at 0
  // and is raised before the test: the twelfth file still passes, the thirteenth does not.
  std::map<std::string, int> perTarget;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string ext = Lower(e.path().extension().string());
    auto it = byExtension.find(ext);
    if (it == byExtension.end()) continue;
    // A few of each kind is plenty: many sample pictures and sounds are alike.
    if (++perTarget[it->second] > 12) continue;
    Bytes bytes = Read(e.path());
    // fuzz_sprite takes byte 0 as its load options and the rest as the file. Without this extra
    // byte the file would lose its own first byte.
    if (it->second == "fuzz_sprite") bytes.insert(bytes.begin(), 0);  // mode 0, no camouflage
    Seed(it->second, "sample-" + e.path().filename().string(), bytes);
  }
  if (fs::exists(root / "data/credits.txt")) Seed("fuzz_credits", "sample-credits.txt", Read(root / "data/credits.txt"));
  // LightWave objects travel with their .uv file.
  for (const auto& e : fs::directory_iterator(root / "data/models")) {
    if (Lower(e.path().extension().string()) != ".lwo") continue;
    fs::path uv = e.path();
    // The .uv name is tried in lower case only. If there is none, the seed still has two parts,
    // the second one empty.
    uv.replace_extension(".uv");
    Seed("fuzz_lwob", "sample-" + e.path().filename().string(), Join({Read(e.path()), Read(uv)}));
  }
  const fs::path maps = root / "data/maps";
  for (const auto& e : fs::directory_iterator(maps)) {
    std::string ext = Lower(e.path().extension().string());
    std::string stem = e.path().stem().string();
    // The file's own extension is compared in lower case, but its partner is opened with exactly
    // this spelling, which matters on a case-sensitive file system.
    if (ext == ".map") Seed("fuzz_map_file", "sample", Join({Read(e.path()), Read(maps / (stem + ".hmp"))}));
    if (ext == ".til") Seed("fuzz_tile_file", "sample", Join({Read(e.path()), Read(maps / (stem + ".MSK"))}));
    if (ext == ".prj") {
      // The project file comes first and without a name. The files beside it follow as named
      // parts, each with the path it should get below the scratch folder, and those that do not
      // exist are left out.
      std::vector<Bytes> parts = {Read(e.path())};
      for (const char* x : {".MAP", ".OCT", ".TIL", ".MSK", ".OVL", ".LOD", ".hmp"})
        if (fs::exists(maps / (stem + x))) parts.push_back(Named("data/maps/" + stem + x, Read(maps / (stem + x))));
      Seed("fuzz_map_project", "sample", Join(parts));
    }
  }
  Seed("fuzz_message_table", "sample", Join({Read(root / "data/msglook.bin"), Read(root / "data/msgtable.bin")}));
  Seed("fuzz_font", "sample-font10",
       Join({Read(root / "data/fonts/font10.tga"), Read(root / "data/fonts/fontlook.bin"),
             Text("Score: 12 ~0041 \x81\x80\x80\x80 shade \xb5 shadow \xab\x01\x01 end\nline two")}));
}

// Small inputs of every storage kind the writers know.
void MakeWriterSeeds() {
  {
    // Small videos of each codec (the sample's own are too big to be seeds).
    VideoFrames frames;
    for (int f = 0; f < 4; ++f) {
      std::vector<uint16_t> px(16 * 12);
      // Draws blocks 4 pixels wide and 3 rows high whose value rises with the frame number. For
      // pixel 53 of frame 1: column 5 gives (1 + 1) * 0x0421 = 0x0842, row block 1 adds 0x1000,
      // together 0x1842. The largest value, 0x48C6, still fits 16 bits.
      for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint16_t>(((i % 16) / 4 + f) * 0x0421 + (i / 48) * 0x1000);
      frames.push_back(px);
    }
    DodOptions options;
    Seed("fuzz_dod", "writer-palette", MakeDodVideo(16, 12, frames, options));
    options.codec = DodCodec::PaletteCO2;
    options.everyFrame = false;
    Seed("fuzz_dod", "writer-co2", MakeDodVideo(16, 12, frames, options));
    // The options object is carried on from seed to seed, so everyFrame is still false here.
    options.codec = DodCodec::Block;
    options.blockSize = 4;
    Seed("fuzz_dod", "writer-block", MakeDodVideo(16, 12, frames, options));
    // WriteMpegVideo writes to a path, not to memory, so the video takes a detour through a file
    // in OUT. It is removed whether or not the writing worked.
    const fs::path mpeg = gOut / "seed.tmp.mpg";
    std::string error;
    if (WriteMpegVideo(mpeg.string(), 32, 16, VideoFrames(4, std::vector<uint16_t>(32 * 16, 0x1234)), 24, &error))
      Seed("fuzz_mpeg", "writer", Read(mpeg));
    fs::remove(mpeg);
  }
  std::vector<uint16_t> pixels;
  // The first two rows of six are one flat run of 0x7C00, the other two count up from 0x002B to
  // 0x0036 without a repeat. Run-length writers thus meet both runs and single pixels.
  for (int i = 0; i < 6 * 4; ++i) pixels.push_back(static_cast<uint16_t>(i < 12 ? 0x7C00 : 0x001F + i));
  std::vector<Argb> argb;
  // Each pixel differs from the last in all three colour bytes: pixel 5 is 0xFF050A0F. With i at
  // most 14 no byte overflows into the next.
  for (int i = 0; i < 5 * 3; ++i) argb.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010203));
  Seed("fuzz_targa", "writer-16-top", MakeTarga16(6, 4, pixels, true));
  Seed("fuzz_targa", "writer-16-bottom", MakeTarga16(6, 4, pixels, false));
  Seed("fuzz_targa", "writer-24-raw", MakeTarga24(5, 3, argb, {}));
  Seed("fuzz_targa", "writer-24-rle", MakeTarga24(5, 3, argb, {true, true}));
  Seed("fuzz_targa", "writer-32-rle", MakeTarga32(5, 3, argb, {false, true}));
  Seed("fuzz_targa", "writer-tgc", MakeTgc(6, 4, pixels));

  // A model with keyframes and animated UVs, one without SCAL, and one whose
  // header counts lie.
  BseModel animated;
  // Four vertices of three floats each. The counts of the lists below follow from this and must be
  // changed together with it.
  animated.vertices = {0, 0, -10, 10, 0, 0, -5, 8, 0, -5, -8, 0};
  // Four polygons of nine ints each. The first three ints are 0, 3, 6 or 9, the places where the
  // four vertices start in the float list above.
  animated.polygons = {0, 6, 3, 0, 0, 0, -1, 0, 0, 9, 6, 0, 0, 1, -1, 0, 0, 3, 9, 0, 0, 2, -1, 0, 3, 6, 9, 0, 0, 3, -1, 0};
  // Two floats for each of the three corners of four polygons: 4 * 3 * 2 = 24. The animated list
  // further down holds this once per frame, so 48.
  animated.uvs = std::vector<float>(24, 0.5f);
  animated.flags = {1, 2, 4, 0x10};
  animated.frameCount = 2;
  // Frame 0 repeats the vertices as they are and frame 1 doubles them, so 10 becomes 20. That
  // makes 2 * 12 = 24 floats, in step with frameCount.
  for (int f = 0; f < 2; ++f)
    for (float c : animated.vertices) animated.keyframes.push_back(c * static_cast<float>(f + 1));
  animated.animatedUvs = std::vector<float>(48, 0.25f);
  Seed("fuzz_bse", "writer-animated", MakeBseFile(animated));
  BseWriteOptions noScale;
  noScale.writeScale = false;
  Seed("fuzz_bse", "writer-no-scal", MakeBseFile(animated, noScale));
  BseWriteOptions lying;
  // The model really holds four polygons, so the header promises one more than the data has.
  lying.polygonCount = 5;
  Seed("fuzz_bse", "writer-lying-count", MakeBseFile(animated, lying));

  // The source formats: the animated model's twins, and files whose counts lie.
  const std::string uv = MakeUvFile(UvFromBse(animated));
  Seed("fuzz_lwob", "writer", Join({MakeLwobFile(LwobFromBse(animated)), Text(uv)}));
  LwobModel lwob = LwobFromBse(animated);
  // Three ways for a polygon to be odd: only two corners, five corners with vertex 2 used twice,
  // and a corner index 9 where the model has just vertices 0 to 3. Polygon 0 stays as it was.
  lwob.polygons[1] = {0, 1};
  lwob.polygons[2] = {0, 1, 2, 3, 2};
  lwob.polygons[3] = {0, 1, 9};
  Seed("fuzz_lwob", "writer-odd-polygons", Join({MakeLwobFile(lwob), Text(uv + "VERT_CUV 0 inf 1e30\nPOLY 99\n")}));
  Seed("fuzz_ase", "writer", Text(MakeAseFile(AseFromBse(animated, "Box01", "fuzz.tga"))));
  AseScene twoObjects = AseFromBse(animated, "Box01", "fuzz.tga");
  // Despite its name the scene ends up with three objects, the first one and two renamed copies.
  // Passing push_back an element of the same vector is allowed, even when the vector has to grow.
  twoObjects.objects.push_back(twoObjects.objects[0]);
  twoObjects.objects[1].name = "Box02";
  twoObjects.objects.push_back(twoObjects.objects[0]);
  twoObjects.objects[2].name = "Bip01";
  Seed("fuzz_ase", "writer-three-objects", Text(MakeAseFile(twoObjects)));
  Seed("fuzz_kmd", "writer", MakeKmdFile(KmdFromBse(animated)));
  Seed("fuzz_kmd", "writer-lying-count", MakeKmdFile(KmdFromBse(animated), 9));

  Bytes rle = EncodeRle16(pixels.data(), static_cast<uint32_t>(pixels.size()));
  // The 24 pixels fit the single count byte. A list longer than 255 would have its count cut by
  // the cast.
  rle.insert(rle.begin(), {0, static_cast<uint8_t>(pixels.size())});
  Seed("fuzz_rle16", "writer", rle);

  std::vector<SpriteFrameSpec> frames = {MakeFlatFrame(4, 3, 0x7C00, 0x03E0), MakeFlatFrame(2, 5, 0x001F, 0)};
  // A 2 x 2 frame: four indexes, all below the palette's three entries, and four alpha values that
  // run from 0 to 31.
  SpriteFrameSpec paletted;
  paletted.width = 2, paletted.height = 2;
  paletted.palette = {0, 0x7FFF, 0x03E0};
  paletted.indexes = {0, 1, 2, 1};
  paletted.alpha = {0, 31, 16, 8};
  const struct {
    const char* name;
    SpriteStorage storage;
    std::vector<SpriteFrameSpec> frames;
  } sprites[] = {{"plain", SpriteStorage::Plain, frames},
                 {"rle", SpriteStorage::RunLength, frames},
                 {"paletted", SpriteStorage::Paletted, {paletted, paletted}}};
  for (const auto& s : sprites) {
    // Encoded once per storage kind. The loop below copies it for each options byte, because
    // inserting into the file itself would pile up one byte more each time round. Three kinds with
    // four options make twelve seeds.
    Bytes file = MakeSpriteAnimation(s.frames, s.storage);
    for (uint8_t options : {0, 2, 3, 4}) {  // modes 0, 2, 3; camouflage
      Bytes seed = file;
      seed.insert(seed.begin(), options);
      Seed("fuzz_sprite", std::string("writer-") + s.name + "-" + std::to_string(options), seed);
    }
  }

  std::vector<int16_t> pcm = MakeSine(64, 22050, 440.0f, 8000.0f);
  Seed("fuzz_wav", "writer-mono.wav", BuildWavBytes(pcm, 1, 22050));
  Seed("fuzz_wav", "writer-stereo.wav", BuildWavBytes(pcm, 2, 11025, true));
  Seed("fuzz_zeru", "writer-mono.vag", BuildZeruBytes(pcm, 1, 22050));
  Seed("fuzz_zeru", "writer-stereo.vag", BuildZeruBytes(pcm, 2, 44100));

  // A small pack: the reader then also reads each entry.
  fs::path pack = gOut / "pack.tmp";
  std::string error;
  if (WritePack(pack.string(),
                {{"data\\maps\\x.map", Text("MAPBYTES")},
                 {"data/text/lines.txt", Text("one\r\ntwo\nthree")},
                 {"data\\empty.bin", {}},
                 {"Data\\Sounds\\A.vag", Text("ZERU")}},
                &error)) {
    Seed("fuzz_pack", "writer", Read(pack));
  }
  fs::remove(pack);

  MessageTableBytes table = BuildMessageTable({{"Hello", u"Hallo"}, {"Two\nlines", u"Zwei\nZeilen \u20ac"}});
  Seed("fuzz_message_table", "writer", Join({table.pool, table.index}));

  Seed("fuzz_font", "writer-builtin",
       Join({MakeFontSheetTarga(MakeBuiltinFontSheet(1, 0x7FFF)), MakeBuiltinFontLookup(), Text("ABC abc 123")}));

  Seed("fuzz_command_line", "options",
       Text("dovrak.exe -M1 -G1 -T0 -H0 -B1 -S0 -N10.0.0.1 -PPlayer#One -E2 -L0 -V0 -F3 -R/opt/game/"));
  Seed("fuzz_command_line", "quoted", Text("\"C:\\Program Files\\dovrak.exe\" -P\"Two Words\" -S2"));

  Seed("fuzz_input_file", "events",
       Text("# a comment\n0 key-down 27\n0 key-up 27\n1 move 100 200\n2 button-down left\n2 button-up left\n"
            "3 wheel -120\n4 char 65\n5 order 1 300 400\n6 close\n"));

  // The game's own writers of its saved state.
  SetDefaultSettings();
  gSettings.score[0] = 1200;
  gSettings.won[0] = 1;
  gSettings.nextUsMission = 2;
  std::snprintf(gSettings.playerName, sizeof gSettings.playerName, "Player One");
  // Sized beforehand, since EncodeSettings gets only a bare pointer and cannot grow the buffer.
  Bytes settings(SETTINGS_FILE_SIZE);
  EncodeSettings(gSettings, settings.data());
  Seed("fuzz_settings", "defaults", settings);
  settings.resize(100);
  Seed("fuzz_settings", "cut-short", settings);

  // The queue is global. It is emptied so that the chunk holds just these two records, and stays
  // filled until the save game below has been encoded.
  ClearQueuedCommands();
  QueueRecord(CommandRecord{0x00800004u, 7, 500, 500, 0, 1, 0});
  QueueRecord(CommandRecord{0x00800004u, 2, -5, 7, 0, 0, 3});
  Bytes comd;
  WriteQueuedCommandsChunk(&comd);
  Seed("fuzz_comd", "two-records", comd);

  // A save game of mission 0 with no objects and the two queued commands.
  gCurrentMission = 0;
  // EncodeSaveGame is passed only the header, so whatever else it saves must already stand in
  // globals.
  gCameraZoom = gZoomTarget = 1.0f;
  SaveFileHeader header{};
  header.headerLength = SAVE_HEADER_SIZE;
  header.eight = 8;
  header.version = SAVE_VERSION;
  std::snprintf(header.description, sizeof header.description, "Seed");
  Bytes save;
  EncodeSaveGame(header, &save);
  Seed("fuzz_save_game", "empty-world", save);
  ClearQueuedCommands();

  // A peer's path message: count 3, the sender's slot, three cells.
  Bytes path;
  // Eight 32-bit values, low byte first on every host, 32 bytes in all: 17 becomes 11 00 00 00 in
  // hex.
  for (int32_t v : {3, 17, 1, 1, 2, 2, 99, 99})
    for (int k = 0; k < 4; ++k) path.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  Seed("fuzz_path_message", "three-cells", path);

  // Peers' datagrams: game events by id (unit k of player p is
  // (1 << (23 + p)) | (k + 1) in the target's world), alone, bundled and packed.
  auto message = [](int32_t type, int32_t size, uint32_t origin, uint32_t destination, uint32_t reliable) {
    // Starts all zero, so payload fields that a message below does not set are sent as 0.
    Bytes m(static_cast<size_t>(size), 0);
    NetPutI(m.data(), NH_TICK, 10);
    NetPutI(m.data(), NH_TYPE, type);
    NetPut(m.data(), NH_ORIGIN, origin);
    NetPut(m.data(), NH_DESTINATION, destination);
    // A tick has only 16 bytes, filled by the four fields above. The fields in this block exist
    // only in messages with the full 48-byte header, and writing them into a shorter one would run
    // past the buffer.
    if (size >= 48) {
      NetPutI(m.data(), NH_PAYLOAD_LENGTH, size - 48);
      NetPut(m.data(), NH_RELIABLE_ID, reliable);
      NetPutI(m.data(), NH_TOTAL_SIZE, size);
    }
    return m;
  };
  // Frames a message for fuzz_net_receive: length in two bytes, low byte first, then the sender,
  // then the message. A 64-byte message from 2 starts with 40 00 02 in hex. Lengths above 65535
  // would wrap.
  auto datagram = [](Bytes& out, uint8_t sender, const Bytes& m) {
    out.push_back(static_cast<uint8_t>(m.size()));
    out.push_back(static_cast<uint8_t>(m.size() >> 8));
    out.push_back(sender);
    out.insert(out.end(), m.begin(), m.end());
  };
  // By the formula above: tank2 is player 2 with k = 0, so 0x02000001, jet2 is 0x02000002, and
  // tank1 of player 1 is 0x01000001.
  uint32_t tank2 = (1u << 25) | 1, jet2 = (1u << 25) | 2, tank1 = (1u << 24) | 1;
  // Payloads start at byte 48, behind the header. The reliable ids carry player 2's bit and count
  // up from 1, so the six events from here to the removal all have different ones.
  Bytes morale = message(MSG_MORALE_CHANGE, 64, 2, 1, (1u << 25) | 1);
  NetPut(morale.data(), 48, tank2);
  NetPutI(morale.data(), 52, -2);
  Bytes order = message(MSG_UNIT_ORDER, 128, 2, 1, (1u << 25) | 2);
  NetPut(order.data(), 48, tank2);
  NetPutI(order.data(), 52, 300);
  NetPutI(order.data(), 56, 300);
  NetPutI(order.data(), 64, 3);
  NetPutF(order.data(), 80, 200.0f);
  NetPutF(order.data(), 84, 200.0f);
  // 48 bytes of header, the count 1 at byte 48, and one 36-byte event from byte 52: 88 bytes.
  Bytes fire = message(MSG_FIRE_EVENTS, 52 + 36, 2, 1, (1u << 25) | 3);
  NetPutI(fire.data(), 48, 1);
  NetPut(fire.data(), 52, jet2);
  NetPut(fire.data(), 56, tank1);
  Bytes damage = message(MSG_DAMAGE, 84, 2, 1, (1u << 25) | 4);
  NetPut(damage.data(), 48, tank1);
  NetPutI(damage.data(), 52, 30);
  Bytes created = message(MSG_OBJECT_CREATED, 108, 2, 1, (1u << 25) | 5);
  NetPutI(created.data(), 48, 1);
  NetPutI(created.data(), 52, 250);
  NetPutI(created.data(), 56, 250);
  // An id that no other message here uses: player 2 with k = 8.
  NetPut(created.data(), 68, (1u << 25) | 9);
  NetPut(created.data(), 84, tank2);
  NetPut(created.data(), 88, jet2);
  NetPutI(created.data(), 100, 456);
  NetPut(created.data(), 104, tank1);  // another player's: refused
  Bytes removed = message(MSG_OBJECT_REMOVED, 56, 2, 1, (1u << 25) | 6);
  NetPut(removed.data(), 48, jet2);
  // The removal is not among the gathered messages and travels alone. The five sizes add up to 64
  // + 128 + 88 + 84 + 108 = 472 bytes.
  Bytes gathered;
  for (const Bytes* m : {&morale, &order, &fire, &damage, &created})
    gathered.insert(gathered.end(), m->begin(), m->end());
  Bytes bundle = message(MSG_BUNDLE, 48 + static_cast<int32_t>(gathered.size()), 2, 1, 0);
  NetPutI(bundle.data(), NH_PAYLOAD_LENGTH, static_cast<int32_t>(gathered.size()));
  std::copy(gathered.begin(), gathered.end(), bundle.begin() + 48);
  // Sized for the worst case the compressor can produce. Only the first packedSize bytes mean
  // anything, so each use below cuts off the rest.
  Bytes packedData(static_cast<size_t>(LzWorstCase(static_cast<int32_t>(gathered.size()))));
  int32_t packedSize = LzCompress(gathered.data(), packedData.data(), static_cast<int32_t>(gathered.size()));
  Bytes packedBundle = message(MSG_PACKED_BUNDLE, 48 + packedSize, 2, 1, 0);
  // Here the payload length is the unpacked size, 472, and replaces the packed size that message()
  // filled in. The total size still tells how many bytes are really sent.
  NetPutI(packedBundle.data(), NH_PAYLOAD_LENGTH, static_cast<int32_t>(gathered.size()));
  std::copy(packedData.begin(), packedData.begin() + packedSize, packedBundle.begin() + 48);
  Bytes tick = message(MSG_TICK, 16, 2, 1, 0);
  // The morale message comes twice in a row with the same reliable id and again inside both
  // bundles. The removal of jet2 comes before the bundles, whose fire event still names it.
  Bytes server{0x00};  // server in slot 0, hearing player 2
  datagram(server, 2, tick);
  datagram(server, 2, morale);
  datagram(server, 2, morale);
  datagram(server, 2, removed);
  datagram(server, 2, bundle);
  datagram(server, 2, packedBundle);
  Seed("fuzz_net_receive", "server-events", server);
  Bytes client{0x03};  // client in slot 1, hearing the server relay player 3
  // Rewrites the messages in place, so this must come after the server seed and the bundles, which
  // hold their own copies. The server in slot 0 was addressed as 1, the client in slot 1 is
  // addressed as 2.
  for (Bytes* m : {&morale, &order, &fire, &damage}) {
    NetPut(m->data(), NH_ORIGIN, 3);
    NetPut(m->data(), NH_DESTINATION, 2);
    datagram(client, 1, *m);
  }
  Seed("fuzz_net_receive", "client-relayed", client);
  Seed("fuzz_lz", "bundle", packedData.size() > 0 ? Bytes(packedData.begin(), packedData.begin() + packedSize) : Bytes{});
  Seed("fuzz_lz", "gathered", gathered);
  // The host's game options: the ten default rows, one switched off.
  ResetGameOptions();
  gGameOptions[9].value = 0;
  // Four bytes for each row behind a fixed base. Row 9, switched off above, is the last of the
  // ten.
  Bytes options(GAME_OPTIONS_MESSAGE_BASE + 4 * GAME_OPTION_DEFAULT_ROWS);
  EncodeGameOptionsMessage(options.data(), static_cast<int32_t>(options.size()), 40, 0x1001, 3);
  Seed("fuzz_game_options", "ten-rows", options);
  Seed("fuzz_hints", "hints",
       Text("; comment\nHold Shift to queue orders: the dashed lines show the route.\n\n/ x\nPress F1.\n"));

  Seed("fuzz_key_file", "folders",
       Text("[Software\\Dovrak]\nDirTree=sz:/opt/game/%00\nDataTree=sz:/opt/game/data\\%00\n"
            "VidTree=sz:vids\\%00\nLevel=dword:%01%00%00%00\n[Other]\nx=bin:%ff\n"));
}

// The inputs that once broke a reader, in each target's input form.
void AddRepros(const fs::path& repro) {
  const std::map<std::string, std::string> byFolder = {
      {"sprite", "fuzz_sprite"},       {"settings", "fuzz_settings"}, {"tuning", "fuzz_tuning_file"},
      {"vada", "fuzz_vada"},           {"cmdline", "fuzz_command_line"}, {"comd", "fuzz_comd"},
      {"map", "fuzz_map_file"},        {"mission", "fuzz_mission_file"}, {"raster", "fuzz_raster"},
  };
  for (const auto& [folder, target] : byFolder) {
    fs::path dir = repro / folder;
    // A REPRO folder need not have every subfolder, those it lacks are skipped.
    if (!fs::is_directory(dir)) continue;
    // Gathered in a pass of its own before any seed is written, because each mission gets all of
    // them and the directory order is not fixed.
    std::vector<fs::path> extras;  // files a mission names (sprites)
    for (const auto& e : fs::directory_iterator(dir))
      if (folder == "mission" && Lower(e.path().extension().string()) != ".mis") extras.push_back(e.path());
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
      if (folder == "mission" && Lower(e.path().extension().string()) != ".mis") continue;
      // For folders other than mission the extras are empty, so Join returns the file's bytes
      // unchanged.
      std::vector<Bytes> parts = {Read(e.path())};
      for (const fs::path& x : extras)
        parts.push_back(Named("data/missions/art/" + x.filename().string(), Read(x)));
      Seed(target, "repro-" + e.path().filename().string(), Join(parts));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dovrak-fuzz-seeds OUT [REPRO]\n");
    return 2;
  }
  gOut = argv[1];
  // OUT is not emptied: seeds of an earlier run stay unless one of the same name replaces them.
  fs::create_directories(gOut);
  fs::path sample = gOut / "sample-data.tmp";
  // Clears what an interrupted earlier run may have left, which would otherwise be sorted in with
  // the new sample files.
  fs::remove_all(sample);
  std::string error;
  if (!WriteSampleData(sample.string(), &error)) {
    std::fprintf(stderr, "dovrak-fuzz-seeds: the sample data set: %s\n", error.c_str());
    return 1;
  }
  SortSampleData(sample);
  // Removed as soon as it is sorted, so that only target folders remain in OUT.
  fs::remove_all(sample);
  MakeWriterSeeds();
  if (argc == 3) AddRepros(argv[2]);
  std::printf("dovrak-fuzz-seeds: %d seeds in %s\n", gWritten, gOut.c_str());
  return 0;
}
