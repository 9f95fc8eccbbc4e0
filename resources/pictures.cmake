# The pictures of the folder list (made by make_pictures.py), as brontel_add_resources triples:
# every program that shows a folder list links them.
set(BRONTEL_FOLDER_PICTURES
    PICTURE FOLDEROPEN ${CMAKE_CURRENT_LIST_DIR}/folder_open.bmp
    PICTURE FOLDERCLOSED ${CMAKE_CURRENT_LIST_DIR}/folder_closed.bmp
    CACHE INTERNAL "The folder list's pictures")
