#pragma once

#include "core/FixedText.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>

namespace varko {

// The caption for a purpose; nullptr for 1 (the template's own caption stays).
const char* FileDialogCaption(int purpose);

// The modal file-name dialog, in an open variant (files and directories) and a save variant
// (directories only). The caller's buffer holds the initial name or mask; after OK it holds
// the chosen file's full path. Every directory the dialog lists becomes the current one. The
// purpose (1 to 9) chooses the caption.
class TFileNameDialog : public TDialog {
    Q_OBJECT
public:
    enum class Variant { Open, Save };

    TFileNameDialog(QWidget* parent, Variant variant, TFixedText<255>& buffer, int purpose);

    void SetupWindow() override;
    void CmOk() override;

    // The extension that a typed name without one gets: the initial name's, unless it holds
    // a wildcard.
    static std::string DefaultExtensionOf(const std::string& initialName);

    const std::string& FileSpec() const { return fileSpec_; }

    // The longest path OK accepts, when the caller builds a longer text of it (a switch with
    // the path after its letters) and the buffer alone would let a path through that the
    // longer text cannot hold whole. A longer path is refused like one too long for the buffer.
    void LimitPath(std::size_t maxLength) { maxPath_ = maxLength; }

private:
    // Lists a working path (directory part and name part); false when it cannot be listed,
    // and then nothing changes.
    bool List(const std::string& workingPath);
    void ShowNameSelected(const std::string& text);
    // The name edit's text; while it still shows a name put there from a list or the listing,
    // that name's bytes (a file name need not be UTF-8).
    std::string NameText();
    void FilesNotify(int code);
    void DirectoriesNotify(int code);
    void UpdateOk();

    Variant variant_;
    TFixedText<255>& buffer_;
    int purpose_;
    std::string workingPath_;
    std::string defaultExtension_;
    std::string fileSpec_;
    std::string shownName_;
    std::size_t maxPath_ = TFixedText<255>::MaxLength;
};

} // namespace varko
