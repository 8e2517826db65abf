# The account dialogs, sourced by client_e2e.sh for the cases accounts_login
# and accounts_register (its helpers and the started portal are in scope).
# Dialog controls are clicked at their places inside the dialog windows
# (login_dialog.cpp, register_dialog.cpp); outcomes are read from the event
# log, the portal's request log and the catalogue.

# The personal page (library tab, browser at (592, 30) in the page at (4, 34)):
# its 登录 / 注册 links on the third line, and 退出 there when logged in.
LINK_LOGIN_X=$((4 + 592 + 20)); LINK_Y=$((34 + 30 + 110))
LINK_REGISTER_X=$((4 + 592 + 38))
LINK_LOGOUT_X=$LINK_LOGIN_X

requests() { curl -s "${portal_url}_portal/requests"; }
count_requests() { requests | grep -c "$1"; }
portal_control() { curl -s "${portal_url}_portal/accounts?$1" >/dev/null; }
page_loaded_as() {  # user: the personal page was last loaded as that user ("" anonymous)
  local i; for i in $(seq 1 100); do
    [ "$(requests | grep '^/my/space1.php' | tail -1)" = "/my/space1.php user=$1" ] && { sleep 0.5; return 0; }
    sleep 0.1
  done
  return 1
}
last_event() { grep -E "$1" "$events" | tail -1; }
dialog() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
DX=0; DY=0
dialog_at() {  # title: sets DX DY to the dialog's origin
  local w; w="$(dialog "$1")"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"; DX=$X; DY=$Y
}
at() { xdotool mousemove $((DX + $1)) $((DY + $2)); sleep 0.2; xdotool click 1; sleep 0.3; }
# type_at x y text: clears the field at (x, y) of the dialog and types the text.
type_at() { at "$1" "$2"; xdotool key End shift+Home BackSpace; xdotool type --delay 40 "$3"; sleep 0.3; }
clear_log() { : >"$events"; }
# red_pixels png: clearly red pixels in the login dialog's message box (Picerror).
red_pixels() {
  convert "$1" -crop "300x30+$((DX + 17))+$((DY + 163))" +repage -depth 8 txt:- 2>/dev/null |
    grep -o 'srgb([0-9,]*)' | tr -dc '0-9,\n' | awk -F, '$1 > 150 && $2 < 90 && $3 < 90 {n++} END {print n + 0}'
}
# ink_box png x y w h: "minx maxx miny maxy count" of the dark pixels (text) in a
# region, relative to it; "none" when there are none.
ink_box() {
  convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 rgb:- 2>/dev/null | python3 -c '
import sys
w = int(sys.argv[1]); b = sys.stdin.buffer.read()
pts = [(i // 3 % w, i // 3 // w) for i in range(0, len(b) - 2, 3) if max(b[i:i + 3]) < 150]
print("none" if not pts else "%d %d %d %d %d" % (min(p[0] for p in pts), max(p[0] for p in pts),
      min(p[1] for p in pts), max(p[1] for p in pts), len(pts)))' "$4"
}
# ink_within "minx maxx miny maxy count" min_width max_right max_bottom: the ink
# spans at least min_width columns and ends within max_right and max_bottom.
ink_within() {
  local box="$1"; [ "$box" != none ] || return 1
  set -- $box "$2" "$3" "$4"
  [ $(( $2 - $1 )) -ge "$6" ] && [ "$2" -le "$7" ] && [ "$4" -le "$8" ]
}
# colours_in png x y w h: how many colours a region holds.
colours_in() { convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tx1 -w3 | sort -u | wc -l; }
# darkest png x y w h: the darkest pixel of a region, by its brightest channel.
darkest() {
  convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 rgb:- 2>/dev/null |
    python3 -c 'import sys; b = sys.stdin.buffer.read(); print(min(max(b[i:i + 3]) for i in range(0, len(b) - 2, 3)))'
}
# dialog_shown title: waits up to 5 s for the dialog's window to show, then sets DX DY.
dialog_shown() {
  local i; for i in $(seq 1 50); do dialog_at "$1" && return 0; sleep 0.1; done
  return 1
}
open_link() {  # x, expected title; the page may still be laying out: up to three clicks
  local try
  for try in 1 2 3; do
    click_at "$1" "$LINK_Y"
    wait_event "^dialog-open $2\$" 4 && { sleep 0.3; dialog_shown "$2"; return; }
  done
  return 1
}
# The personal page last loaded: "/my/space1.php user=NAME" or "/my/logout.php".
last_space_load() { requests | grep -E '^/my/(space1|logout)\.php' | tail -1; }
# logout: once the page shows a login (it reloads after the dialog closes),
# clicks 退出 until the anonymous page has been loaded; a click that lands
# while the page is still loading does nothing.
logout() {
  local i try
  for i in $(seq 1 100); do
    case "$(last_space_load)" in "/my/space1.php user="?*) break;; esac
    sleep 0.1
  done
  sleep 0.5
  for try in 1 2 3; do
    click_at "$LINK_LOGOUT_X" "$LINK_Y"
    for i in $(seq 1 40); do
      [ "$(last_space_load)" = /my/logout.php ] && { sleep 1; return 0; }
      sleep 0.1
    done
  done
  return 1
}

# Login dialog places (334 x 227).
L_NAME="180 59"; L_PASS="180 91"; L_SAVE="107 120"; L_KEEP="197 120"
L_GET="187 204"; L_CLOSE="275 204"; L_REGEDIT="290 93"
# Registration dialog places (401 x 348).
R_NAME="175 61"; R_PASS="175 97"; R_PASS1="175 133"; R_MAIL="175 169"; R_CODE="130 205"
R_CODECLICK="190 206"; R_GET="200 323"
code() { last_event '^verify-code ' | cut -d' ' -f2; }
lower() { echo "$1" | tr 'A-Z' 'a-z'; }
fill_register() {  # name pass pass1 mail code
  type_at $R_NAME "$1"; type_at $R_PASS "$2"; type_at $R_PASS1 "$3"; type_at $R_MAIL "$4"; type_at $R_CODE "$5"
}

case "$case_name" in
  accounts_login)
    fresh_program; seed --reset --samples --close 0
    start_client
    check 'page_loaded_as ""' "the personal page loads anonymous"
    check 'open_link $LINK_LOGIN_X 登录' "登录 on the personal page opens the login dialog"
    sleep 0.5; zuvo_screenshot "$art/login.png"
    w="$(main_window)"; eval "$(xdotool getwindowgeometry --shell "$w")"
    check '[ $((DX + 167)) -ge $((X + WIDTH / 2 - 2)) ] && [ $((DX + 167)) -le $((X + WIDTH / 2 + 2)) ]' \
      "the dialog is centred over the main window"
    click_at 200 16   # a tab of the main window: modal, nothing happens
    check '! grep -q "^select " "$events"' "the main window takes no click while the dialog is open"
    # Empty name, then empty password: their messages, no request.
    at $L_GET
    check 'wait_event "^message 请输入用户名!$" 5' "an empty name: 请输入用户名!"
    type_at $L_NAME player
    at $L_GET
    check 'wait_event "^message 请输入密码!$" 5' "an empty password: 请输入密码!"
    check '[ "$(count_requests login.php)" = 0 ]' "no request reaches the portal for empty fields"
    # A wrong password, then the corrected one (Enter); remember and keep unticked.
    at $L_KEEP
    type_at $L_PASS nope
    at $L_GET
    check 'wait_event "^message 用户名或密码错误$" 10' "a wrong password: 用户名或密码错误"
    check '[ "$(last_event "^inputs ")" = "inputs enabled" ]' "the boxes are enabled again"
    sleep 0.3; zuvo_screenshot "$art/login_error.png"
    check '[ "$(red_pixels "$art/login_error.png")" -gt 20 ]' "the message box shows"
    # Picerror (2450 twips down, as high as its picture) lies wholly above the
    # grey footer: beside it the dialog's body is one colour along all its rows.
    ph="$(identify -format %h "$prog/Skin/DefaultSkin/LoginError_bg.bmp")"
    check '[ "$(colours_in "$art/login_error.png" $((DX + 8)) $((DY + 163)) 1 "$ph")" = 1 ]' \
      "the message box does not reach into the footer"
    check '[ "$(darkest "$art/login_error.png" $((DX + 103)) $((DY + 51)) 150 16)" -lt 40 ]' "the name box is enabled again: black text"
    at $L_PASS; sleep 0.3; zuvo_screenshot "$art/login_error_hidden.png"
    check '[ "$(red_pixels "$art/login_error_hidden.png")" = 0 ]' "clicking into the password box hides the message box"
    type_at $L_PASS secret
    xdotool key Return
    check 'wait_event "^dialog-close 登录$" 10' "Enter with the right password logs in and closes"
    check 'page_loaded_as player' "the personal page reloads logged in"
    check '[ "$(db "select count(*) from Users")" = 0 ]' "without remember, Users stays empty"
    check 'requests | grep -qxF "/my/login.php?username=player&password=secret&cookiesstate=0"' "the unticked keep box sends cookiesstate=0"
    # Remember a login whose name and password would break an unencoded query.
    check logout "退出 loads the anonymous page"; clear_log
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens again after logging out"
    type_at $L_NAME 'a&b #1'; type_at $L_PASS 'p=q+1%'
    at $L_SAVE; at $L_KEEP
    at $L_GET
    check 'wait_event "^dialog-close 登录$" 10' "a&b #1 logs in"
    check 'requests | grep -qxF "/my/login.php?username=a%26b%20%231&password=p%3Dq%2B1%25&cookiesstate=0"' "the request carries the encoded values"
    check 'page_loaded_as "a&b #1"' "the page reloads as a&b #1"
    check '[ "$(db "select count(*) from Users where U_UserName='"'"'a&b #1'"'"'")" = 1 ]' "one Users row for a&b #1"
    stored="$(db "select U_PassWord from Users")"
    check 'case "$stored" in "{DPAPI}"*) true;; *) false;; esac' "the password column holds the protected form"
    check '! grep -aqF -e "p=q+1%" -e "p%3Dq" "$prog/npGameData.DLL"' "the catalogue file holds no form of the password"
    quit_client
    # After a restart, the name alone fills the password; Enter logs in.
    sqlite3 "$prog/npGameData.DLL" "Insert Into Users(U_UserName,U_PassWord) Values('player','secret')"  # the old form
    clear_log; start_client
    page_loaded_as ""
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens after a restart"
    type_at $L_NAME 'a&b #1'
    check 'wait_event "^remembered login filled$" 5' "the remembered name fills the password"
    xdotool key Return
    check 'wait_event "^dialog-close 登录$" 10' "Enter logs in with the filled password"
    check '[ "$(count_requests "username=a%26b%20%231&password=p%3Dq%2B1%25")" = 2 ]' "the right password arrived"
    check logout "退出 loads the anonymous page"; clear_log
    # An old-form row: typing player then Enter logs in.
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens"
    type_at $L_NAME player
    xdotool key Return
    check 'wait_event "^dialog-close 登录$" 10' "an old-form row fills the password and logs in"
    check logout "退出 loads the anonymous page"; clear_log
    # A slow reply within the time-out: progress, boxes disabled, no second request.
    portal_control "delay=5"
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens"
    type_at $L_NAME player
    n0="$(count_requests login.php)"
    xdotool key Return
    check 'wait_event "^message 系统登陆中...$" 3' "a slow reply shows 系统登陆中..."
    check 'wait_event "^inputs disabled$" 3' "the boxes are disabled while sending"
    sleep 0.5; zuvo_screenshot "$art/login_busy.png"
    check '[ "$(red_pixels "$art/login_busy.png")" -gt 20 ]' "系统登陆中... shows in the message box"
    # Disabled boxes draw their text in the grey of disabled text; enabled ones in black.
    name_dark="$(darkest "$art/login_busy.png" $((DX + 103)) $((DY + 51)) 150 16)"
    check '[ "$name_dark" -gt 60 ] && [ "$name_dark" -lt 200 ]' "the name box shows disabled: grey text ($name_dark)"
    xdotool key Return; sleep 0.3; at $L_GET
    check 'wait_event "^dialog-close 登录$" 10' "the slow reply then logs in"
    check '[ "$(count_requests login.php)" = $((n0 + 1)) ]' "a second Enter sent no second request"
    check logout "退出 loads the anonymous page"; clear_log
    # Beyond the time-out: 服务器连接超时 after about 20 s; the late reply changes nothing.
    portal_control "delay=23"
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens"
    type_at $L_NAME player
    xdotool key Return; t0=$(date +%s)
    check 'wait_event "^message 服务器连接超时$" 25' "no reply in time: 服务器连接超时"
    t1=$(( $(date +%s) - t0 ))
    check '[ $t1 -ge 18 ] && [ $t1 -le 24 ]' "the time-out came after about 20 s ($t1 s)"
    check '[ "$(last_event "^inputs ")" = "inputs enabled" ]' "the boxes are enabled after the time-out"
    sleep 4   # the reply comes at 23 s
    check '! grep -q "^dialog-close 登录$" "$events"' "the late reply does not close the dialog"
    check '[ "$(last_event "^message ")" = "message 服务器连接超时" ]' "the late reply does not change the message"
    # An empty reply, then the portal down: each ends in 服务器连接超时 at once.
    portal_control "delay=0&reply=empty"; clear_log
    at $L_GET
    check 'wait_event "^message 服务器连接超时$" 8' "an empty reply: 服务器连接超时"
    portal_control "reply=normal"
    kill "$portal_pid"; wait "$portal_pid" 2>/dev/null; clear_log
    at $L_GET; t0=$(date +%s)
    check 'wait_event "^message 服务器连接超时$" 15' "the portal down: 服务器连接超时"
    check '[ $(( $(date +%s) - t0 )) -lt 15 ]' "the portal down fails well before the time-out"
    at $L_CLOSE
    check 'wait_event "^dialog-close 登录$" 5' "the close button still closes"
    start_portal "$portal_port"
    # 注册账号: the login dialog goes, the registration dialog comes up modeless.
    clear_log
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens"
    at $L_REGEDIT
    check 'wait_event "^dialog-open 用户注册$" 5' "注册账号 opens the registration dialog"
    check 'grep -q "^dialog-close 登录$" "$events"' "the login dialog closed first"
    sleep 0.5; zuvo_screenshot "$art/login_to_register.png"
    click_at "$(tile_x 0)" "$(tile_y 0)"   # a tile beside the dialog opens its page tab
    check 'wait_event "^tab 方块消除$" 5' "the main window takes a click beside the modeless dialog"
    # Quitting with the modeless dialog open ends the process cleanly.
    db "Update Install Set I_Close=0"
    click_at 776 14
    check 'wait_event "^quit$" 10' "the close button quits with the dialog open"
    check 'wait_gone $client_pid 20' "the process ends with the dialog open"
    client_pid=""
    check 'grep -q "^dialog-close 用户注册$" "$events"' "the registration dialog goes with the main window"
    check '[ -z "$(dialog 用户注册)" ]' "no dialog is left"
    ;;
  accounts_register)
    fresh_program; seed --reset --samples --close 0
    start_client
    page_loaded_as ""
    check 'open_link $LINK_REGISTER_X 用户注册' "注册 on the personal page opens the registration dialog"
    check 'wait_event "^verify-code [1-9A-Z]{4}$" 3' "it opens with a code"
    sleep 0.5; zuvo_screenshot "$art/register.png"
    # The empty Lberror box ends above the grey footer (Regedit_bg's last 48
    # rows): each of the footer's first rows is one colour from frame to frame.
    for fy in 300 301 302 303 304 305; do
      check '[ "$(colours_in "$art/register.png" $((DX + 1)) $((DY + fy)) 399 1)" = 1 ]' "footer row $fy is whole under the empty Lberror"
    done
    # Everything empty: four messages, the repeat label untouched, no request.
    at $R_GET
    check 'wait_event "^label lb_Code1 请输入验证码！$" 3' "an empty code: 请输入验证码！"
    check 'grep -qx "label lb_UserName 请输入用户名！" "$events" && grep -qx "label lb_PassWord 请输入密码！" "$events" && grep -qx "label lb_Email 请输入邮箱！" "$events"' \
      "an empty name, password and e-mail each get their message"
    check 'grep -qx "label lb_PassWord1 请输入确认密码！" "$events"' "the repeat label keeps its text"
    sleep 0.3; zuvo_screenshot "$art/register_checks.png"
    # A wrong code: its message, no new code; a click on the code makes one.
    c1="$(code)"
    fill_register newbie1 pw1 pw1 n@x.cn "$( [ "$c1" = 1234 ] && echo 5678 || echo 1234 )"
    at $R_GET
    check 'wait_event "^label lb_Code1 您输入的验证码错误！$" 3' "a wrong code: 您输入的验证码错误！"
    check '[ "$(code)" = "$c1" ]' "a wrong code makes no new code"
    at $R_CODECLICK
    check '[ "$(grep -c "^verify-code " "$events")" = 2 ]' "a click on the code makes a new one"
    # The repeat differing in case.
    fill_register newbie1 pw1 PW1 n@x.cn "$(code)"
    at $R_GET
    check 'wait_event "^label lb_PassWord1 两次输入的密码不一致！$" 3' "a repeat differing in case: 两次输入的密码不一致！"
    # On screen: the eleven glyphs on one line inside the label (x 246, 149 x 34, row 2), the last one too.
    sleep 0.3; zuvo_screenshot "$art/register_mismatch.png"
    box="$(ink_box "$art/register_mismatch.png" $((DX + 246)) $((DY + 125)) 149 34)"
    check 'ink_within "$box" 128 147 19' "两次输入的密码不一致！ is drawn whole on one line inside its label ($box)"
    check '[ "$(count_requests register.php)" = 0 ]' "no request for failed checks"
    # The portal's refusals.
    fill_register player pw pw p@x.cn "$(code)"; at $R_GET
    check 'wait_event "^label Lberror 该用户名已被注册$" 10' "a taken name: 该用户名已被注册"
    fill_register newbie1 pw pw bad "$(code)"; at $R_GET
    check 'wait_event "^label Lberror 邮箱格式不正确$" 10' "a bad e-mail: 邮箱格式不正确"
    fill_register '   ' pw pw p@x.cn "$(code)"; at $R_GET
    check 'wait_event "^label Lberror 用户名和密码不能为空$" 10' "a name of blanks: 用户名和密码不能为空"
    sleep 0.3; zuvo_screenshot "$art/register_refused.png"
    # Lberror at (30, 236), 341 x 60: the reply on screen, inside its box.
    box="$(ink_box "$art/register_refused.png" $((DX + 30)) $((DY + 236)) 341 60)"
    check 'ink_within "$box" 100 340 57' "the portal's reply shows in Lberror ($box)"
    # Success: a name with &, # and +, the code typed in small letters.
    users0="$(db "select count(*) from Users")"
    fill_register 'x&y #2+' 'p+q' 'p+q' 'x@y.cn' "$(lower "$(code)")"; at $R_GET
    check 'wait_event "^dialog-close 用户注册$" 10' "a valid registration closes the dialog"
    check 'requests | grep -qxF "/my/register.php?username=x%26y%20%232%2B&password=p%2Bq&email=x%40y.cn"' "the registration is sent encoded"
    check 'page_loaded_as "x&y #2+"' "the page reloads logged in as the new account"
    check '[ "$(db "select count(*) from Users")" = "$users0" ]' "nothing is stored locally"
    # The new account logs in through the login dialog.
    check logout "退出 loads the anonymous page"; clear_log
    check 'open_link $LINK_LOGIN_X 登录' "the login dialog opens"
    type_at $L_NAME 'x&y #2+'; type_at $L_PASS 'p+q'; at $L_KEEP
    xdotool key Return
    check 'wait_event "^login ok$" 10' "the new account logs in"
    check logout "退出 loads the anonymous page"; clear_log
    # The portal down: 服务器连接超时.
    check 'open_link $LINK_REGISTER_X 用户注册' "the registration dialog opens"
    kill "$portal_pid"; wait "$portal_pid" 2>/dev/null
    # Filled with Tab from field to field and sent with Enter.
    at $R_NAME
    xdotool type --delay 40 newbie2; xdotool key Tab; xdotool type --delay 40 pw; xdotool key Tab
    xdotool type --delay 40 pw; xdotool key Tab; xdotool type --delay 40 n@x.cn; xdotool key Tab
    xdotool type --delay 40 "$(code)"; xdotool key Return
    check 'wait_event "^label Lberror 服务器连接超时$" 15' "Tab and Enter fill and send the form; the portal down: 服务器连接超时"
    check '[ "$(last_event "^label lb_Email ")" = "label lb_Email √" ]' "Tab reached every field"
    at 383 14
    check 'wait_event "^dialog-close 用户注册$" 5' "W_Close closes the registration dialog"
    quit_client
    ;;
  accounts_remembered)
    # 自动登录 (ticked at start) asks the portal to keep the login; it must
    # outlive 安全退出 and a new start, as the platform browser keeps it.
    fresh_program; seed --reset --samples --close 0
    start_client
    page_loaded_as ""
    check 'open_link $LINK_LOGIN_X 登录' "登录 on the personal page opens the login dialog"
    type_at $L_NAME player; type_at $L_PASS secret
    xdotool key Return
    check 'wait_event "^dialog-close 登录$" 10' "the login succeeds"
    check 'requests | grep -qxF "/my/login.php?username=player&password=secret&cookiesstate=1"' "the ticked box sends cookiesstate=1"
    check 'page_loaded_as player' "the personal page reloads logged in"
    quit_client
    clear_log; start_client
    check 'page_loaded_as player' "after 安全退出 and a new start the portal sees player"
    ;;
esac
