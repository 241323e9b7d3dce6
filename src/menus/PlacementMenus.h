#pragma once

namespace varko {

struct TSession;

// "&Origin / Rotate", "&Position" and "&Scaling Points" of the converter's menu: each item
// sets its switch and takes its group's check mark. The two x,y positions ask for the x,y in
// the origin dialog first.
void ConnectPlacementMenus(TSession& shell);

} // namespace varko
