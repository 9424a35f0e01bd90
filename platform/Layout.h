// Builds node trees from layout data (JSON in assets/layouts/): names, positions, sizes,
// pictures, texts, colours and widgets, so screens can be tuned without touching code.
//
// A node: {"name":"Gold", "pos":[x,y], "size":[w,h], "scale":[sx,sy], "active":true,
//   "rotation":0, "sort":0, "tag":"",
//   "image":{"picture":"pictures/ui/panel.png","color":"#FFFFFFFF","raycast":false,
//            "native":false,"fill":1},
//   "text":{"value":"…","size":24,"bold":false,"color":"#FFFFFF","align":"center|left|right",
//           "valign":"middle|top|bottom","wrap":false,"outline":"#000000","outlineWidth":2,
//           "shadow":"#00000080","lineSpacing":1},
//   "button":{}, "toggle":{"isOn":false,"graphic":"Check","group":"path/to/group"},
//   "toggleGroup":{}, "slider":{"min":0,"max":1,"value":0,"fill":"Fill"},
//   "canvasGroup":{"alpha":1}, "pointer":{},
//   "particles":{"picture":"…","rate":20,"burst":0,"lifetime":1,"speed":[50,150],
//                "angle":[0,360],"gravity":0,"sizes":[32,8],"colors":["#FFF","#FFF0"],
//                "area":[w,h],"loop":true,"duration":1},
//   "animation":{"clips":[{"name":"effect_slash","frames":["…"],"frameTime":0.04,
//                "events":[{"time":0.1,"name":"startEffect_hit"}]}]},
//   "children":[ … ], "include":"layouts/other.json" }
// Unknown keys are ignored; a bad value logs one line and keeps the default.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Node.h"

class Engine;

namespace layout {
// A description read once: the values each build sets, the pictures looked up, the includes
// merged. Building from it looks at no JSON, so a row built many times or a file loaded
// again costs only its nodes.
struct Template;
// Reads a JSON node description into a Template; source names it in the log's lines about
// bad values (each build of it logs them, as a build from the JSON would).
std::shared_ptr<const Template> compile(Engine& e, const nlohmann::json& desc,
                                        const std::string& source = "(inline)");
// Builds a tree from a Template (not yet in the scene; add it with Engine::add).
std::unique_ptr<Node> make(Engine& e, const Template& t);
// The same from a JSON node description.
std::unique_ptr<Node> build(Engine& e, const nlohmann::json& desc,
                            const std::string& source = "(inline)");
// Loads and builds a layout file; a missing or bad file logs and gives an empty node. The
// file is read once: later loads build from its Template, kept by the resources.
std::unique_ptr<Node> load(Engine& e, const std::string& path);
// The file's Template, read and kept now when it is not yet (null when it cannot be read):
// a step ahead of the load, so that the load only makes nodes.
std::shared_ptr<const Template> prepare(Engine& e, const std::string& path);
// A step before prepare, for a large file: reads and parses it and looks up the pictures it
// names, so that prepare only reads the parsed description. False when it cannot be read.
bool prefetch(Engine& e, const std::string& path);
}  // namespace layout
