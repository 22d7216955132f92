#!/usr/bin/env python3
"""Checks the layering of the source tree by reading its #include lines and GL calls.

Run by ./test before anything is built; exits 1 and lists every offending line when a rule is
broken. `--self-test` checks the checker on a small tree made in a temporary folder.

The rules (an edge is an `#include "area/..."` from a file in one area to a header of another):

  host/      the stand-ins for the platform: includes only host/. It is the one place that
             includes SDL, Xlib, EGL, OpenAL, libsndfile, libpng, libturbojpeg, tinyxml2, expat and
             curl (besides tests, benchmarks and fuzzers, which exercise those libraries).
  engine/    includes engine/ and host/, never game/, app/ or examples/. Inside the engine, from
             the bottom up:
               math      matrices and vectors; nothing else of the engine.
               base      objects, containers, strings, geometry, files, settings; nothing else.
               platform  the engine's side of the host: application, frame clock, GL function
                         table, GPU facts, GL view, images, property lists, accelerometer. Sees
                         base and math. It reaches the director only through the entry points
                         the director hands it (GEDirectorCaller::setDirectorEntryPoints).
               nodes     director, scheduler, actions, scene graph, touches, menus. Sees
                         platform, base and math; reaches the renderer only through the
                         director's hooks (GEDirectorHooks) and GEGridBase.
               render    shaders, textures, sprites, labels: sees everything below it.
               audio     both sound stacks: sees nodes (scheduler, notifications) and below,
                         never render.
             One exception, by design: the view protocol (GEEGLViewProtocol.cpp) turns the
             platform's touches into the nodes' GETouch objects for the director's touch
             dispatcher and sets the director's design size, so it includes those three
             headers. engine/audio calls OpenAL as its platform interface (the sound engines
             are written against it), so it alone in the engine includes AL/ headers; the rest
             of the engine includes no third-party platform header but GLES2 (for the GL types
             of the function table) and the compression libraries.
             Every GL call goes through the one GL function table (gl.Name(...)); a direct
             glName(...) call anywhere in engine/, app/ or examples/ is refused, except in the
             table's own source, which fills it.
  game/      includes game/, engine/ and host/. Inside the game, from the bottom up (a file
             belongs to the layer of the longest path below that names it):
               physics   game/physics: the Box2D compatibility layer and the physics units.
               model     game/model: the data model and the loading of the data files; sees
                         physics. What it reads of the player's progress (the mute and
                         remove-ads switches) comes through RZProgress, which the settings
                         controller fills in.
               services  game/services: the platform services and the ad controller; sees the
                         model (the run's score through RZProgress as well).
               objects   game/player/objects and the runtime beside them in game/player (the
                         settings, input and camera controllers, the contact listener); sees
                         services. The objects reach the screens above them only through the
                         protocols the screens implement (RZPScreenProtocol.h).
               screens   game/player/screens and the application delegate
                         (game/player/RZPAppDelegate): sees everything below.
             A file of game/ outside every layer is refused, so that no folder escapes the order.
  app/       includes app/, game/, engine/ and host/ (the program included: never examples/,
             which only the examples' tests use).
  examples/  includes examples/, engine/ and host/.
  game/, app/ and examples/ include no SDL, Xlib, EGL, GLES, GL, OpenAL, libsndfile, libpng,
  libturbojpeg, tinyxml2, expat or curl header: they reach the platform through host/ or the
  engine.
  No header that a file of game/ or app/ reaches, directly or through other headers, includes
  an AL/ header: OpenAL types stay in the sources of the audio code and its private headers.
  Every header of the project is included with quotes and written from the repository root
  ("game/player/screens/RZPScreen.h"), without "." or ".." parts: the rules above read the
  area and the layer from that path, so a path relative to the including file ("../screens/..."
  or a bare "RZPScreen.h", which the compiler finds beside the file) or a project header in
  angle brackets would slip past them, and so would an include whose header is a macro's name.
  In the objects layer of game/, the files of a class (its header and source, named after it)
  include no header that declares a class derived from it: a base that knows its subclasses ties
  them all into one include cycle with it. The runtime classes meet in the object factory
  (game/player/objects/RZPObjectAssetFactory), which nothing of theirs includes.
"""
import os
import posixpath
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
CHECKED_ROOTS = ("host", "engine", "game", "app", "examples")

ENGINE_LAYERS = {
    "math": {"math"},
    "base": {"base"},
    "platform": {"base", "math", "platform"},
    "nodes": {"base", "math", "platform", "nodes"},
    "render": {"base", "math", "platform", "nodes", "render"},
    "audio": {"base", "math", "platform", "nodes", "audio"},
}

# (including file, included header): edges allowed against the layer order, with the reason in
# the module text above.
ENGINE_EXCEPTIONS = {
    ("engine/platform/GEEGLViewProtocol.cpp", "engine/nodes/GEDirector.h"),
    ("engine/platform/GEEGLViewProtocol.cpp", "engine/nodes/GETouch.h"),
    ("engine/platform/GEEGLViewProtocol.cpp", "engine/nodes/GETouchDelegateProtocol.h"),
}

# The game's layers from the bottom up: each sees itself and the layers before it.
GAME_LAYER_ORDER = ("physics", "model", "services", "objects", "screens")
# Path prefixes of the layers; the longest prefix that names a file gives its layer.
GAME_LAYER_PATHS = {
    "game/physics/": "physics",
    "game/model/": "model",
    "game/services/": "services",
    "game/player/": "objects",
    "game/player/screens/": "screens",
    "game/player/RZPAppDelegate.": "screens",
}

AREA_EDGES = {
    "host": {"host"},
    "engine": {"engine", "host"},
    "game": {"game", "engine", "host"},
    "app": {"app", "game", "engine", "host"},
    "examples": {"examples", "engine", "host"},
}
AREA_EXCEPTIONS = set()

# Third-party platform headers by the first part of their path (or their file name).
PLATFORM_HEADERS = re.compile(
    r"^(SDL2?/|SDL[_.]|X11/|EGL/|GLES\d?/|GL/|AL/|sndfile|png\.h|pngconf\.h|turbojpeg\.h|jpeglib\.h|"
    r"tinyxml2\.h|expat|curl/)")
ENGINE_ALLOWED_PLATFORM = re.compile(r"^GLES\d?/")
AUDIO_ALLOWED_PLATFORM = re.compile(r"^AL/")
OPENAL_HEADER = re.compile(r"^AL/")
# The areas whose reach must stay free of OpenAL headers.
REACH_ROOTS = ("game", "app")

GL_TABLE_SOURCE = "engine/platform/GEGLFunctions.cpp"
DIRECT_GL_CALL = re.compile(r"(?<![\w.>:])(gl[A-Z]\w*)\s*\(")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\b')


def strip_comments(text, blank_strings):
    """The text with comments (and, when asked, string and character literals) blanked out; line
    breaks are kept so that line numbers stay."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            end = n if close < 0 else close + len(delimiter) + 2
            out.append(('""' if blank_strings else text[i:end].replace("\n", " ")) + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c if blank_strings else text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def engine_layer(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "engine" else None


def game_layer(path):
    """The layer of a path of game/ (None for one outside every layer or outside game/)."""
    prefixes = [prefix for prefix in GAME_LAYER_PATHS if path.startswith(prefix)]
    return GAME_LAYER_PATHS[max(prefixes, key=len)] if prefixes else None


def game_layer_problem(path, header):
    """The message for an include of a game/ header from a file of game/ against the layer order,
    or None."""
    layer, target_layer = game_layer(path), game_layer(header)
    if not layer or not target_layer:
        return None
    if GAME_LAYER_ORDER.index(target_layer) <= GAME_LAYER_ORDER.index(layer):
        return None
    below = GAME_LAYER_ORDER[:GAME_LAYER_ORDER.index(layer) + 1]
    return (f"the {layer} layer of game/ must not include {header} ({layer} sees "
            f"{', '.join(below)}; {target_layer} is above it)")


def resolve_relative(path, header):
    """The path from the root of a quoted header as the compiler would first look for it: beside
    the including file."""
    return posixpath.normpath(posixpath.join(posixpath.dirname(path), header))


def spelling_problem(path, bracket, header):
    """The message for an include of a project header not written from the repository root, or
    None."""
    parts = header.split("/")
    from_root = (len(parts) > 1 and parts[0] in AREA_EDGES
                 and "." not in parts and ".." not in parts and "" not in parts)
    if bracket == "<":
        if parts[0] in AREA_EDGES and len(parts) > 1:
            return f"<{header}> is a header of the project: include it with quotes, as \"{header}\""
        return None
    if from_root:
        return None
    resolved = resolve_relative(path, header)
    if resolved.split("/")[0] in AREA_EDGES and not resolved.startswith("../"):
        return (f"\"{header}\" is written from the including file: write it from the repository root, "
                f"as \"{resolved}\"")
    return (f"\"{header}\" is not written from the repository root (area/folder/file); a header from "
            f"outside the project goes in angle brackets")


def check_file(path, text):
    """Problems of one file, as (line number, message) pairs. path is relative to the root."""
    problems = []
    area = path.split("/")[0]
    layer = engine_layer(path)
    if area == "game" and not game_layer(path):
        problems.append((1, f"{path} lies outside every layer of game/ (GAME_LAYER_PATHS)"))
    for number, line in enumerate(strip_comments(text, blank_strings=False).splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            if ANY_INCLUDE.match(line):
                problems.append((number, "an include must name its header in quotes or angle brackets, "
                                         "not through a macro"))
            continue
        bracket, header = match.groups()
        message = spelling_problem(path, bracket, header)
        if message:
            problems.append((number, message))
            continue
        target_area = header.split("/")[0] if "/" in header else None
        if bracket == '"' and target_area in AREA_EDGES:
            if target_area not in AREA_EDGES[area] and (path, target_area) not in AREA_EXCEPTIONS:
                problems.append((number, f"{area}/ must not include {header}"))
            elif layer and target_area == "engine":
                target_layer = engine_layer(header)
                if (target_layer and target_layer not in ENGINE_LAYERS.get(layer, {layer})
                        and (path, header) not in ENGINE_EXCEPTIONS):
                    problems.append((number, f"engine/{layer} must not include {header} (engine layers: "
                                             f"{layer} sees {', '.join(sorted(ENGINE_LAYERS[layer]))})"))
            elif area == "game" and target_area == "game":
                message = game_layer_problem(path, header)
                if message:
                    problems.append((number, message))
            continue
        if area == "host" or not PLATFORM_HEADERS.match(header):
            continue
        if area == "engine" and ENGINE_ALLOWED_PLATFORM.match(header):
            continue
        if layer == "audio" and AUDIO_ALLOWED_PLATFORM.match(header):
            continue
        problems.append((number, f"{area}/ must not include the platform header {header}: go through host/"
                                 + ("" if area == "engine" else " or the engine")))
    if area in ("engine", "app", "examples") and path != GL_TABLE_SOURCE:
        code = strip_comments(text, blank_strings=True)
        for number, line in enumerate(code.splitlines(), 1):
            if line.lstrip().startswith("#"):
                continue
            for call in DIRECT_GL_CALL.finditer(line):
                problems.append((number, f"direct GL call {call.group(1)}(): use the GL function table "
                                         f"(gl.{call.group(1)[2:]}(...), engine/platform/GEGLFunctions.h)"))
    return problems


def includes_of(text):
    """The (line number, bracket, header) of every #include of a file."""
    found = []
    for number, line in enumerate(strip_comments(text, blank_strings=False).splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            found.append((number, match.group(1), match.group(2)))
    return found


def check_openal_reach(texts):
    """Headers that game/ or app/ reaches and that include an AL/ header, as (path, line,
    message). texts maps each path (relative to the root) to its text."""
    includes = {path: includes_of(text) for path, text in texts.items()}
    # Breadth first from every file of game/ and app/, remembering who first reached a header.
    reached_from = {}
    queue = [path for path in sorted(texts) if path.split("/")[0] in REACH_ROOTS]
    for path in queue:
        reached_from.setdefault(path, None)
    while queue:
        path = queue.pop(0)
        for _, bracket, header in includes.get(path, ()):
            if bracket != '"':
                continue
            # As the compiler looks: beside the including file first, then from the root.
            beside = resolve_relative(path, header)
            target = beside if beside in texts else header
            if target in texts and target not in reached_from:
                reached_from[target] = path
                queue.append(target)
    problems = []
    for path, via in sorted(reached_from.items()):
        if via is None:
            continue
        for number, _, header in includes[path]:
            if OPENAL_HEADER.match(header):
                chain = [path]
                while reached_from.get(chain[-1]):
                    chain.append(reached_from[chain[-1]])
                problems.append((path, number, f"{header} in a header that {chain[-1].split('/')[0]}/ reaches "
                                               f"({' <- '.join(chain)}): keep OpenAL types in the audio "
                                               f"code's sources or private headers"))
    return problems


# A class definition and its base classes, if any ("class A : public B, private C<D> {").
CLASS_DEFINITION = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::(?!:)\s*([^{;]*))?\{")


def check_bases_know_no_subclasses(texts):
    """Files of the objects layer of game/ that include the header of a class derived from their
    own class, as (path, line, message). texts maps each path to its text; a class's files are its
    header's stem with .h and .cpp."""
    declared = {}
    bases = {}
    for path, text in texts.items():
        if not path.endswith(".h") or game_layer(path) != "objects":
            continue
        for match in CLASS_DEFINITION.finditer(strip_comments(text, blank_strings=True)):
            declared.setdefault(match.group(1), path)
            names = re.sub(r"<[^<>]*>", "", match.group(2) or "")
            bases[match.group(1)] = {name.split("::")[-1] for name in re.findall(r"[\w:]+", names)
                                     if name not in ("public", "protected", "private", "virtual")}
    derived = {}
    for name in bases:
        seen, stack = set(), [name]
        while stack:
            for base in bases.get(stack.pop(), ()):
                if base not in seen:
                    seen.add(base)
                    stack.append(base)
        for base in seen:
            derived.setdefault(base, set()).add(name)
    problems = []
    for base, subclasses in sorted(derived.items()):
        if base not in declared:
            continue
        stem = declared[base][:-2]
        subclass_headers = {declared[name]: name for name in subclasses if declared.get(name, stem + ".h") != stem + ".h"}
        for path in (stem + ".h", stem + ".cpp"):
            for number, _, header in includes_of(texts.get(path, "")):
                if header in subclass_headers:
                    problems.append((path, number, f"{base} must not include {header}, the header of "
                                                   f"{subclass_headers[header]}, a class derived from it: "
                                                   f"make such objects in the object factory"))
    return problems


def check_tree(root):
    problems = []
    texts = {}
    for top in CHECKED_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as source:
                    texts[relative] = source.read()
    for relative, text in texts.items():
        for number, message in check_file(relative, text):
            problems.append(f"{relative}:{number}: {message}")
    for relative, number, message in check_openal_reach(texts):
        problems.append(f"{relative}:{number}: {message}")
    for relative, number, message in check_bases_know_no_subclasses(texts):
        problems.append(f"{relative}:{number}: {message}")
    return sorted(problems)


def self_test():
    """Each case: a file and its text, and whether the checker must object."""
    cases = [
        ("host/gl/A.cpp", '#include "host/system/Log.h"\n#include <SDL.h>\n', False),
        ("host/gl/A.cpp", '#include "engine/base/GEObject.h"\n', True),
        ("host/gl/A.cpp", '#include "game/model/RZModel.h"\n', True),
        ("engine/base/A.cpp", '#include "engine/platform/GEImage.h"\n', True),
        ("engine/base/A.cpp", '#include "host/storage/Folders.h"\n#include <minizip/unzip.h>\n', False),
        ("engine/platform/A.cpp", '#include "engine/nodes/GEDirector.h"\n', True),
        ("engine/platform/GEEGLViewProtocol.cpp", '#include "engine/nodes/GETouch.h"\n', False),
        ("engine/platform/GEEGLViewProtocol.cpp", '#include "engine/nodes/GEScene.h"\n', True),
        ("engine/nodes/A.cpp", '#include "engine/render/GESprite.h"\n', True),
        ("engine/nodes/A.cpp", '#include "engine/platform/GEDirectorCaller.h"\n', False),
        ("engine/render/A.cpp", '#include "engine/nodes/GENode.h"\n#include <GLES2/gl2.h>\n', False),
        ("engine/audio/A.cpp", '#include "engine/render/GESprite.h"\n', True),
        ("engine/audio/A.cpp", '#include <AL/al.h>\n#include "engine/nodes/GEScheduler.h"\n', False),
        ("engine/render/A.cpp", '#include <AL/al.h>\n', True),
        ("engine/render/A.cpp", '#include <SDL2/SDL.h>\n', True),
        ("engine/base/A.cpp", '#include "game/model/RZModel.h"\n', True),
        ("game/model/A.cpp", '#include "engine/base/GEObject.h"\n#include "host/system/Log.h"\n', False),
        ("game/model/A.cpp", '#include "app/EngineRunLoop.h"\n', True),
        ("game/player/A.cpp", '#include "game/model/RZModel.h"\n#include <box2d/box2d.h>\n', False),
        ("game/model/A.cpp", '#include <tinyxml2.h>\n', True),
        # The game's layers: physics, model, services, objects (with the runtime beside them in
        # game/player), screens (with the application delegate).
        ("game/model/shapes/A.cpp", '#include "game/physics/RZBox2D.h"\n#include "game/model/RZModel.h"\n', False),
        ("game/physics/A.cpp", '#include "game/model/RZModel.h"\n', True),
        ("game/model/media/A.cpp", '#include "game/player/RZPSettingsController.h"\n', True),
        ("game/model/A.cpp", '#include "game/services/RZServices.h"\n', True),
        ("game/services/A.cpp", '#include "game/model/RZProgress.h"\n', False),
        ("game/services/A.cpp", '#include "game/player/RZPSettingsController.h"\n', True),
        ("game/player/objects/A.cpp", '#include "game/player/RZPInputController.h"\n'
                                      '#include "game/services/RZAdController.h"\n', False),
        ("game/player/RZPInputController.cpp", '#include "game/player/objects/RZPObject.h"\n', False),
        ("game/player/objects/A.cpp", '#include "game/player/screens/RZPScreenGameField.h"\n', True),
        ("game/player/objects/effects/A.cpp", '#include "game/player/screens/RZPScreen.h"\n', True),
        ("game/player/RZPGameFieldCamera.cpp", '#include "game/player/screens/RZPScreenScene.h"\n', True),
        ("game/player/objects/A.cpp", '#include "game/player/RZPAppDelegate.h"\n', True),
        ("game/player/screens/A.cpp", '#include "game/player/RZPAppDelegate.h"\n'
                                      '#include "game/player/objects/RZPObject.h"\n', False),
        ("game/player/RZPAppDelegate.cpp", '#include "game/player/screens/RZPScreenMainMenu.h"\n', False),
        ("game/player/objects/A.cpp", '// #include "game/player/screens/RZPScreen.h" is not an include\n', False),
        ("game/extras/A.cpp", '#include "engine/base/GEObject.h"\n', True),
        ("game/model/A.cpp", '#include <AL/al.h>\n', True),
        ("app/A.cpp", '#include <GLES2/gl2.h>\n', True),
        ("app/A.cpp", '#include <curl/curl.h>\n', True),
        ("app/A.cpp", '#include "examples/DemoScene.h"\n', True),
        ("app/main.cpp", '#include "examples/DemoScene.h"\n', True),
        ("examples/A.cpp", '#include "app/EngineRunLoop.h"\n', True),
        ("examples/A.cpp", '#include <png.h>\n', True),
        ("app/A.cpp", '// #include "examples/DemoScene.h" is not an include\n', False),
        ("engine/render/A.cpp", "void f() { glDrawArrays(GL_TRIANGLES, 0, 3); }\n", True),
        ("engine/render/A.cpp", "void f() {\n    gl.DrawArrays(GL_TRIANGLES, 0, 3);\n}\n", False),
        ("engine/render/A.cpp", "// glDrawArrays(...) in a comment\nconst char* s = \"glClear(\";\n", False),
        ("engine/render/A.cpp", "/* glClear(0)\n   still a comment */\nint x = 0;\n", False),
        ("engine/render/A.cpp", "void f() { kmGLLoadIdentity(); geGLBlendFunc(1, 2); }\n", False),
        ("app/A.cpp", "void f() { glClear(0); }\n", True),
        ("engine/platform/GEGLFunctions.cpp", "auto p = &::glClear; void f() { glClear(0); }\n", False),
        ("host/gl/A.cpp", "void f() { glClear(0); }\n", False),
        # Project headers are written from the repository root, in quotes: a path relative to the
        # including file, one with "." or ".." parts, angle brackets or a macro would slip past
        # the rules above.
        ("game/player/objects/A.cpp", '#include "../screens/RZPScreenGameField.h"\n', True),
        ("game/player/objects/A.cpp", '#include "RZPObject.h"\n', True),
        ("game/player/objects/A.cpp", '#include "./RZPObject.h"\n', True),
        ("game/player/objects/A.cpp", '#include "game/player/objects/../screens/RZPScreen.h"\n', True),
        ("game/player/objects/A.cpp", '#include "game/player/objects//RZPObject.h"\n', True),
        ("game/player/objects/A.cpp", '#include <game/player/screens/RZPScreen.h>\n', True),
        ("game/player/objects/A.cpp", '#include <game/player/objects/RZPObject.h>\n', True),
        ("host/gl/A.cpp", '#include "../system/Log.h"\n', True),
        ("game/model/A.cpp", '#include "tests/support/TestSupport.h"\n', True),
        ("game/model/A.cpp", '#include "box2d/box2d.h"\n', True),
        ("engine/render/A.cpp", '#define NODE_HEADER "engine/nodes/GENode.h"\n#include NODE_HEADER\n', True),
        ("game/player/objects/A.cpp", '#include "game/player/objects/RZPObject.h"\n#include <vector>\n', False),
    ]
    failures = 0
    for path, text, must_object in cases:
        objected = bool(check_file(path, text))
        if objected != must_object:
            failures += 1
            print(f"self-test: {path} {text!r}: {'objected' if objected else 'passed'}, "
                  f"expected {'an objection' if must_object else 'no objection'}")
    # The walk finds files in sub-folders and reports them with their line.
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "host", "audio"))
        with open(os.path.join(root, "host", "audio", "X.cpp"), "w") as out:
            out.write('#include "host/system/Log.h"\n#include "engine/base/GEObject.h"\n')
        found = check_tree(root)
        if found != ["host/audio/X.cpp:2: host/ must not include engine/base/GEObject.h"]:
            failures += 1
            print(f"self-test: the tree walk found {found}")
    # OpenAL in headers: refused in one that game/ or app/ reaches, even through another header;
    # allowed in the audio code's sources and in headers that only the engine reaches.
    reach_cases = [
        ({"game/model/A.cpp": '#include "engine/audio/Facade.h"\n',
          "engine/audio/Facade.h": '#include "engine/audio/Types.h"\n',
          "engine/audio/Types.h": '#include <string>\n#include <AL/al.h>\n'},
         [("engine/audio/Types.h", 2)]),
        ({"app/A.cpp": '#include "host/audio/Device.h"\n',
          "host/audio/Device.h": '#include <AL/alc.h>\n'},
         [("host/audio/Device.h", 1)]),
        ({"game/model/A.cpp": '#include "engine/audio/Facade.h"\n',
          "engine/audio/Facade.h": '#include <string>\n',
          "engine/audio/Facade.cpp": '#include "engine/audio/Private.h"\n#include <AL/al.h>\n',
          "engine/audio/Private.h": '#include <AL/al.h>\n'},
         []),
        # Headers reached through includes relative to the including file count as well.
        ({"app/A.cpp": '#include "../engine/audio/Device.h"\n',
          "engine/audio/Device.h": '#include <AL/al.h>\n'},
         [("engine/audio/Device.h", 1)]),
        ({"game/model/A.cpp": '#include "engine/audio/Facade.h"\n',
          "engine/audio/Facade.h": '#include "Types.h"\n',
          "engine/audio/Types.h": '#include <AL/al.h>\n'},
         [("engine/audio/Types.h", 1)]),
    ]
    for texts, expected in reach_cases:
        found = [(path, number) for path, number, _ in check_openal_reach(texts)]
        if found != expected:
            failures += 1
            print(f"self-test: OpenAL reach in {sorted(texts)}: found {found}, expected {expected}")
    # A base class of the objects layer knows none of its subclasses (however deep); the factory
    # and the subclasses themselves may include any of them, and other layers are not judged.
    base = "class B {};\n"
    subclass_cases = [
        ({"game/player/objects/B.h": base, "game/player/objects/D.h": '#include "game/player/objects/B.h"\n'
          "class D final : public B {};\n", "game/player/objects/B.cpp": '#include "game/player/objects/D.h"\n'},
         [("game/player/objects/B.cpp", 1)]),
        ({"game/player/objects/B.h": base, "game/player/objects/D.h": "class D : public B {};\n",
          "game/player/objects/effects/E.h": "class E :\n    public D,\n    private std::vector<int> {};\n",
          "game/player/objects/B.cpp": '\n#include "game/player/objects/effects/E.h"\n'},
         [("game/player/objects/B.cpp", 2)]),
        ({"game/player/objects/B.h": base, "game/player/objects/D.h": "class D : public B {};\n",
          "game/player/objects/Factory.cpp": '#include "game/player/objects/B.h"\n#include "game/player/objects/D.h"\n',
          "game/player/objects/D.cpp": '#include "game/player/objects/B.h"\n'},
         []),
        ({"game/player/screens/B.h": base, "game/player/screens/D.h": "class D : public B {};\n",
          "game/player/screens/B.cpp": '#include "game/player/screens/D.h"\n'},
         []),
        ({"game/player/objects/B.h": base + "class C : public B {};\n",
          "game/player/objects/B.cpp": '#include "game/player/objects/B.h"\n'},
         []),
    ]
    for texts, expected in subclass_cases:
        found = [(path, number) for path, number, _ in check_bases_know_no_subclasses(texts)]
        if found != expected:
            failures += 1
            print(f"self-test: subclass includes in {sorted(texts)}: found {found}, expected {expected}")
    # A relative include is named with the path from the root that it stands for.
    found = check_file("game/player/objects/A.cpp", '#include "../screens/RZPScreenGameField.h"\n')
    if not (len(found) == 1 and '"game/player/screens/RZPScreenGameField.h"' in found[0][1]):
        failures += 1
        print(f"self-test: a relative include is reported as {found}")
    total = len(cases) + len(reach_cases) + len(subclass_cases) + 2
    print(f"check-includes self-test: {total - failures} of {total} cases hold")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check_tree(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-includes: {len(problems)} forbidden includes or direct GL calls (rules: tools/check-includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
