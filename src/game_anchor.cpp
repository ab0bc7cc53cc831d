// Keeps the game archive non-empty while its subsystems are being written.
namespace trackwright { int gameAnchor = 0; }
